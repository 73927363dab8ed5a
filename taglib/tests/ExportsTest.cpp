// Through libormlet.so as the program binds it.
#include "Ormlet.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Exports, VersionTextNamesTheLibraryAndItsMaker) {
    const char* version = nullptr;
    OrmletVer(&version);
    ASSERT_NE(version, nullptr);
    EXPECT_NE(std::strstr(version, "Ormlet"), nullptr);
    EXPECT_NE(std::strstr(version, "Copyright"), nullptr);
}
