#pragma once

#include <cstddef>
#include <utility>

// A stable bottom-up merge sort over a vector-like container (std::vector, QList). It takes an
// element from the right run only when compare(right, left) is negative, so equal elements keep
// their order, and it indexes nothing outside the runs whatever compare answers. The list sorts
// with it because its comparison is no strict weak ordering (a cell that does not parse equals
// everything), for which the standard sorts promise nothing.
template <typename Container, typename Compare>
void mergeSortStable(Container& items, Compare compare) {
    const size_t n = static_cast<size_t>(items.size());
    if (n < 2)
        return;
    Container buffer(items);
    Container* from = &items;
    Container* to = &buffer;
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t low = 0; low < n; low += 2 * width) {
            const size_t mid = low + width < n ? low + width : n;
            const size_t high = low + 2 * width < n ? low + 2 * width : n;
            size_t left = low;
            size_t right = mid;
            size_t out = low;
            while (left < mid && right < high) {
                if (compare((*from)[right], (*from)[left]) < 0)
                    (*to)[out++] = (*from)[right++];
                else
                    (*to)[out++] = (*from)[left++];
            }
            while (left < mid)
                (*to)[out++] = (*from)[left++];
            while (right < high)
                (*to)[out++] = (*from)[right++];
        }
        std::swap(from, to);
    }
    if (from != &items)
        items.swap(buffer);
}
