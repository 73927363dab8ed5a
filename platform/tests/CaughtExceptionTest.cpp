/*
 * Checks the warning warnCaught gives from inside a catch-all block, one case per kind of thrown
 * thing. Each case throws, catches with catch (...), and expects exactly one captured warning.
 * That warning names the place passed in and the thrown type, and adds the text only when the
 * thrown thing carries one.
 */
#include "CaughtException.h"

#include "QtPrinters.h"
#include "ThrownThings.h"
#include "WarningCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// What a catch block passing over each kind of thrown thing warns.
TEST(WarnCaught, NamesThePlaceTheTypeAndTheText) {
    const struct {
        const char* name;
        std::function<void()> fail;
        const char* warning;
    } cases[] = {
        {"a standard exception", [] { throw std::runtime_error("Súbor sa nedá otvoriť."); },
         "Passed over in void Panel::choose(): std::runtime_error: Súbor sa nedá otvoriť."},
        {"an exception of our own, by its own type",
         [] { throw melvoratest::DiskFull("Disk je plný."); },
         "Passed over in void Panel::choose(): melvoratest::DiskFull: Disk je plný."},
        {"a number", [] { throw 7; }, "Passed over in void Panel::choose(): int"},
        {"an object that is no exception", [] { throw melvoratest::NotAnException(); },
         "Passed over in void Panel::choose(): melvoratest::NotAnException"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, so the size check counts only this case's warnings.
        WarningCapture capture;
        try {
            c.fail();
        } catch (...) {
            // Only the place is passed in, and the call is made while the thrown thing is still
            // being handled. Yet the expected warning also names its type, so that type has to
            // come from the exception in flight.
            warnCaught("void Panel::choose()");
        }
        ASSERT_EQ(capture.warnings().size(), 1) << c.name;
        EXPECT_EQ(capture.warnings().front(), QString::fromUtf8(c.warning)) << c.name;
    }
}

} // namespace
