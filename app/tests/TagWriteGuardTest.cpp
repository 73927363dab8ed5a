#include "tags/TagWriteGuard.h"

#include <gtest/gtest.h>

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
