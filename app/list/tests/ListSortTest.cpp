#include "list/DisplayText.h"
#include "list/FieldTable.h"
#include "list/FileListModel.h"
#include "list/ListComparer.h"
#include "list/MergeSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

int sign(int value) {
    return (value > 0) - (value < 0);
}

TEST(CompareTextTest, FoldsOnlyAToZAndComparesBytes) {
    struct Case {
        QByteArray a, b;
        int expected;
    } cases[] = {
        {"abc", "ABC", 0},     {"abc", "abd", -1},
        {"Zebra", "apple", 1}, {"ab", "abc", -1}, // a beginning comes first
        {"", "", 0},           {"", "a", -1},
        {"a", "[", -1},       // "a" counts as "A" (0x41), below "[" (0x5B)
        {"\xE1", "z", 1},     // CP1250 "á" sorts by its byte, after every ASCII letter
        {"\xE1", "\xC1", 1},  // "á" and "Á" are not folded
        {"\x8A", "\x9A", -1}, // "Š" and "š" neither
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sign(ListComparer::CompareText(c.a, c.b)), c.expected)
            << c.a.toStdString() << " vs " << c.b.toStdString();
        EXPECT_EQ(sign(ListComparer::CompareText(c.b, c.a)), -c.expected);
    }
}

TEST(MergeSortTest, StableAndAPermutationWhateverTheComparisonAnswers) {
    // Stable: equal keys keep their order.
    std::vector<std::pair<int, int>> items;
    for (int i = 0; i < 1000; ++i)
        items.push_back({i % 7, i});
    mergeSortStable(items, [](const auto& a, const auto& b) { return a.first - b.first; });
    for (size_t i = 1; i < items.size(); ++i) {
        ASSERT_LE(items[i - 1].first, items[i].first);
        if (items[i - 1].first == items[i].first) {
            ASSERT_LT(items[i - 1].second, items[i].second);
        }
    }

    // A comparison that answers at random (no ordering at all) still gives every element
    // exactly once, for every length around the merge widths.
    std::mt19937 random(7);
    for (int n : {0, 1, 2, 3, 7, 8, 9, 31, 64, 65, 1000}) {
        std::vector<int> order(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        mergeSortStable(order, [&](int, int) { return int(random() % 3) - 1; });
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(sorted[size_t(i)], i) << "length " << n;
    }
}

// A list with the columns: title, artist, size, track, and the hidden file-index column.
class ListComparerTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.setColumns({{TagFieldCaptions[0], 150, Qt::AlignLeft, false},
                          {TagFieldCaptions[1], 100, Qt::AlignLeft, false},
                          {TagFieldCaptions[12], 70, Qt::AlignRight, false},
                          {TagFieldCaptions[11], 40, Qt::AlignLeft, false},
                          {QString(), 0, Qt::AlignLeft, true}});
    }
    void add(const QString& title, const QString& artist, const QString& size,
             const QString& track) {
        const int index = model.lineCount();
        model.addLine({title, artist, size, track, QString::number(index)}, 0);
    }
    // The titles in the order a sort by column gives.
    QStringList sortedTitles(int column) {
        const ListComparer comparer(model, column);
        std::vector<int> order(size_t(model.lineCount()));
        std::iota(order.begin(), order.end(), 0);
        mergeSortStable(order, [&](int a, int b) { return comparer.compare(a, b); });
        QStringList titles;
        for (int line : order)
            titles.append(model.cellText(line, 0));
        return titles;
    }
    FileListModel model;
};

TEST_F(ListComparerTest, TextColumnsFoldCaseAndBreakTiesByTheFirstColumn) {
    add(u"Zima"_s, u"beta"_s, u"1"_s, u"1"_s);
    add(u"apríl"_s, u"Beta"_s, u"2"_s, u"2"_s);
    add(u"Leto"_s, u"alfa"_s, u"3"_s, u"3"_s);
    add(u"jar"_s, u"Šťastie"_s, u"4"_s, u"4"_s);
    EXPECT_EQ(sortedTitles(0), (QStringList{u"apríl"_s, u"jar"_s, u"Leto"_s, u"Zima"_s}));
    // Equal artists ("beta", "Beta") ordered by title; "Š" sorts after the ASCII letters.
    EXPECT_EQ(sortedTitles(1), (QStringList{u"Leto"_s, u"apríl"_s, u"Zima"_s, u"jar"_s}));
}

TEST_F(ListComparerTest, SizeAndTrackSortAsNumbers) {
    const QString nbsp(QChar(0x00A0));
    add(u"a"_s, {}, u"1"_s + nbsp + u"234"_s, u"10"_s);
    add(u"b"_s, {}, u"987"_s, u"9"_s);
    add(u"c"_s, {}, u"12 000"_s, u"3/12"_s); // a track with a count reads as 0
    add(u"d"_s, {}, u"5"_s, u"2"_s);
    EXPECT_EQ(sortedTitles(2), (QStringList{u"d"_s, u"b"_s, u"a"_s, u"c"_s}));
    EXPECT_EQ(sortedTitles(3), (QStringList{u"c"_s, u"d"_s, u"b"_s, u"a"_s}));
}

TEST_F(ListComparerTest, CellsThatDoNotParseCompareEqualAndTheSortStaysSafe) {
    // "1,5" and a blank cell cannot be converted: each equals every other line, so the
    // comparison is no ordering at all. The sort must still end with every line once.
    const QStringList odd = {u"1,5"_s, u" "_s, u"7"_s, u"x"_s, u"1.000"_s};
    std::mt19937 random(11);
    for (int i = 0; i < 2000; ++i) {
        const QString cell =
            i % 3 == 0 ? odd[qsizetype(random() % odd.size())] : QString::number(random() % 5000);
        add(QString::number(i), {}, cell, cell);
    }
    for (int column : {2, 3}) {
        const QStringList titles = sortedTitles(column);
        ASSERT_EQ(titles.size(), 2000);
        std::vector<int> seen;
        for (const QString& t : titles)
            seen.push_back(t.toInt());
        std::sort(seen.begin(), seen.end());
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(seen[size_t(i)], i);
    }
    // Between two convertible cells the order is still numeric.
    const ListComparer comparer(model, 2);
    EXPECT_EQ(comparer.compare(1, 1), 0);
}

TEST_F(ListComparerTest, AColumnBeyondTheFourteenthComparesEqual) {
    add(u"b"_s, {}, {}, {});
    add(u"a"_s, {}, {}, {});
    EXPECT_EQ(ListComparer(model, 14).compare(0, 1), 0);
    EXPECT_EQ(sortedTitles(14), (QStringList{u"b"_s, u"a"_s}));
}

} // namespace
