// Work shared out among threads gives what one thread gives.
#include "common/SideBySide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace {

using Item = std::pair<int, int>;

// Lists as a capture's come (a few ascending runs, of any lengths, an odd number too) and in no
// order at all, small and large, on one thread and several: always std::sort's result.
TEST(SortSideBySide, SortsAsOneSortWould) {
    std::mt19937 random(30);
    const auto runsOf = [&](size_t size, size_t runs) {
        std::vector<Item> v;
        for (size_t r = 0; r < runs; ++r) {
            std::vector<Item> run;
            for (size_t i = 0; i < size / runs; ++i)
                run.emplace_back(static_cast<int>(random() % 1000), static_cast<int>(random() % 3));
            std::sort(run.begin(), run.end());
            v.insert(v.end(), run.begin(), run.end());
        }
        return v;
    };
    const auto shuffled = [&](size_t size) {
        std::vector<Item> v;
        for (size_t i = 0; i < size; ++i)
            v.emplace_back(static_cast<int>(random() % 5000), static_cast<int>(random() % 3));
        return v;
    };
    const std::vector<std::vector<Item>> lists = {
        {},           runsOf(1, 1),      runsOf(100, 1),   runsOf(1000, 2), runsOf(999, 3),
        runsOf(5000, 11), runsOf(70000, 7), shuffled(50),   shuffled(70000), shuffled(200001),
    };
    for (size_t n = 0; n < lists.size(); ++n)
        for (const size_t threads : {1u, 2u, 3u, 8u}) {
            std::vector<Item> want = lists[n];
            std::sort(want.begin(), want.end());
            std::vector<Item> got = lists[n];
            common::sortSideBySide(got, std::less<Item>(), threads);
            EXPECT_EQ(got, want) << "list " << n << " on " << threads << " threads";
        }
}

} // namespace
