// This program does not export UpdateFiles, as no process but the program does.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <string>

TEST(BrackwelLoad, AProgramWithoutUpdateFilesCannotLoadTheLibrary) {
    ASSERT_EQ(::dlsym(RTLD_DEFAULT, "UpdateFiles"), nullptr);
    // Even a lazy load binds UpdateFiles at once.
    void* library = ::dlopen(BRACKWEL_PATH, RTLD_LAZY | RTLD_LOCAL);
    EXPECT_EQ(library, nullptr);
    const char* error = ::dlerror();
    ASSERT_NE(error, nullptr);
    EXPECT_NE(std::string(error).find("UpdateFiles"), std::string::npos) << error;
    if (library)
        ::dlclose(library);
}
