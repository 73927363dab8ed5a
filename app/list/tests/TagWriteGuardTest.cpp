#include "list/TagWriteGuard.h"

#include "WarningCapture.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

TEST(TagWriteGuard, OneScopeHoldsTheWriteUntilItEnds) {
    EXPECT_FALSE(TagWriteGuard::running());
    {
        TagWriteGuard outer;
        EXPECT_TRUE(outer.acquired());
        EXPECT_TRUE(TagWriteGuard::running());
        {
            TagWriteGuard inner;
            EXPECT_FALSE(inner.acquired());
        }
        // The refused scope does not free the write it never held.
        EXPECT_TRUE(TagWriteGuard::running());
    }
    EXPECT_FALSE(TagWriteGuard::running());
    TagWriteGuard again;
    EXPECT_TRUE(again.acquired());
}

// Work put off until the write ends runs as its guard is released, before anything else can
// run, and in the order it was put off; without a write it runs at once.
TEST(TagWriteGuard, WorkPutOffRunsAsTheWriteEnds) {
    QStringList done;
    TagWriteGuard::afterWrite([&done] { done.append("no write"); });
    EXPECT_EQ(done, QStringList{"no write"});
    {
        TagWriteGuard write;
        ASSERT_TRUE(write.acquired());
        TagWriteGuard::afterWrite([&done] { done.append("first"); });
        TagWriteGuard::afterWrite([&done] {
            EXPECT_FALSE(TagWriteGuard::running());
            done.append("second");
        });
        {
            TagWriteGuard refused;
            EXPECT_FALSE(refused.acquired());
        }
        EXPECT_EQ(done, QStringList{"no write"});
    }
    EXPECT_EQ(done, (QStringList{"no write", "first", "second"}));
    // Each runs once.
    { TagWriteGuard next; }
    EXPECT_EQ(done.size(), 3);
}

// A work that fails is reported and passed over: the works after it still run.
TEST(TagWriteGuard, AFailingWorkIsReportedAndTheOthersStillRun) {
    QStringList done;
    WarningCapture capture;
    {
        TagWriteGuard write;
        ASSERT_TRUE(write.acquired());
        TagWriteGuard::afterWrite([] { throw std::runtime_error("Riadok sa nedá obnoviť."); });
        TagWriteGuard::afterWrite([&done] { done.append("after"); });
    }
    EXPECT_EQ(done, QStringList{"after"});
    ASSERT_EQ(capture.warnings().size(), 1);
    const QString warning = capture.warnings().front();
    EXPECT_TRUE(warning.contains(u"TagWriteGuard::~TagWriteGuard()"_s)) << warning.toStdString();
    EXPECT_TRUE(warning.endsWith(u"std::runtime_error: Riadok sa nedá obnoviť."_s))
        << warning.toStdString();
}
