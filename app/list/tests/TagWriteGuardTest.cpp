#include "list/TagWriteGuard.h"

#include "WarningCapture.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

TEST(TagWriteGuard, OneScopeHoldsTheWriteUntilItEnds) {
    TagWrites writes;
    EXPECT_FALSE(writes.running());
    {
        TagWriteGuard outer(writes);
        EXPECT_TRUE(outer.acquired());
        EXPECT_TRUE(writes.running());
        {
            TagWriteGuard inner(writes);
            EXPECT_FALSE(inner.acquired());
        }
        // The refused scope does not free the write it never held.
        EXPECT_TRUE(writes.running());
    }
    EXPECT_FALSE(writes.running());
    TagWriteGuard again(writes);
    EXPECT_TRUE(again.acquired());
}

// Work put off until the write ends runs as its guard is released, before anything else can
// run, and in the order it was put off; without a write it runs at once.
TEST(TagWriteGuard, WorkPutOffRunsAsTheWriteEnds) {
    TagWrites writes;
    QStringList done;
    writes.afterWrite([&done] { done.append("no write"); });
    EXPECT_EQ(done, QStringList{"no write"});
    {
        TagWriteGuard write(writes);
        ASSERT_TRUE(write.acquired());
        writes.afterWrite([&done] { done.append("first"); });
        writes.afterWrite([&done, &writes] {
            EXPECT_FALSE(writes.running());
            done.append("second");
        });
        {
            TagWriteGuard refused(writes);
            EXPECT_FALSE(refused.acquired());
        }
        EXPECT_EQ(done, QStringList{"no write"});
    }
    EXPECT_EQ(done, (QStringList{"no write", "first", "second"}));
    // Each runs once.
    { TagWriteGuard next(writes); }
    EXPECT_EQ(done.size(), 3);
}

// A work that fails is reported and passed over: the works after it still run.
TEST(TagWriteGuard, AFailingWorkIsReportedAndTheOthersStillRun) {
    TagWrites writes;
    QStringList done;
    WarningCapture capture;
    {
        TagWriteGuard write(writes);
        ASSERT_TRUE(write.acquired());
        writes.afterWrite([] { throw std::runtime_error("Riadok sa nedá obnoviť."); });
        writes.afterWrite([&done] { done.append("after"); });
    }
    EXPECT_EQ(done, QStringList{"after"});
    ASSERT_EQ(capture.warnings().size(), 1);
    const QString warning = capture.warnings().front();
    EXPECT_TRUE(warning.contains(u"TagWriteGuard::~TagWriteGuard()"_s)) << warning.toStdString();
    EXPECT_TRUE(warning.endsWith(u"std::runtime_error: Riadok sa nedá obnoviť."_s))
        << warning.toStdString();
}
