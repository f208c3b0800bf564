#pragma once
// Sharing work out among a few threads, for the large inputs whose work splits into parts that
// do not depend on each other.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace common {

/// The threads work is shared out among: the processors, at most sixteen.
size_t sideBySideThreads();

/// Runs every job once on up to `threads` threads, this one among them; what a job throws is
/// thrown here once all are done.
void runSideBySide(const std::vector<std::function<void()>>& jobs, size_t threads);

/// Whether any character of the text is one `is` holds for: a block at a time, without a branch
/// inside a block (`is` should have none either), so the compiler makes each block a few vector
/// steps; a large text in stretches side by side. Pass a lambda, which is inlined, rather than
/// a function's address, which is not.
template <class Is> bool anyOfSideBySide(std::u32string_view text, Is is) {
    const auto anyIn = [&](size_t from, size_t to) {
        constexpr size_t kBlock = 1024;
        for (size_t at = from; at < to; at += kBlock) {
            bool any = false;
            for (size_t i = at, end = std::min(to, at + kBlock); i < end; ++i)
                any |= is(text[i]);
            if (any) return true;
        }
        return false;
    };
    constexpr size_t kStretched = size_t{1} << 20;
    const size_t threads = text.size() >= kStretched ? sideBySideThreads() : 1;
    if (threads < 2) return anyIn(0, text.size());
    std::vector<char> found(threads, 0);
    std::vector<std::function<void()>> jobs;
    for (size_t t = 0; t < threads; ++t)
        jobs.push_back([&, t] { found[t] = anyIn(text.size() * t / threads, text.size() * (t + 1) / threads); });
    runSideBySide(jobs, threads);
    return std::find(found.begin(), found.end(), 1) != found.end();
}

/// Brings in the memory pages of [from, from + bytes) side by side, where the system allows it
/// (elsewhere nothing happens). A fresh large allocation otherwise takes its page faults one at a
/// time, on the one thread that first writes it.
void bringInPages(void* from, size_t bytes);

/// From this many bytes a block of memory is worth filling with several threads.
inline constexpr size_t kLargeBytes = size_t{8} << 20;

/// c.resize(n), the new part's pages brought in side by side first when it is large.
template <class Container> void resizeSideBySide(Container& c, size_t n) {
    using Element = typename Container::value_type;
    if (n > c.size() && (n - c.size()) * sizeof(Element) >= kLargeBytes) {
        c.reserve(n);
        bringInPages(c.data() + c.size(), (n - c.size()) * sizeof(Element));
    }
    c.resize(n);
}

/// A copy of the list, made in stretches side by side when it is large.
template <class T> std::vector<T> copySideBySide(const std::vector<T>& from, size_t threads) {
    if (threads < 2 || from.size() * sizeof(T) < kLargeBytes) return from;
    std::vector<T> out;
    resizeSideBySide(out, from.size());
    std::vector<std::function<void()>> jobs;
    for (size_t t = 0; t < threads; ++t)
        jobs.push_back([&, t] {
            const auto at = [&](size_t k) { return static_cast<std::ptrdiff_t>(from.size() * k / threads); };
            std::copy(from.begin() + at(t), from.begin() + at(t + 1), out.begin() + at(t));
        });
    runSideBySide(jobs, threads);
    return out;
}

/// Sorts by `less`, a strict order under which only equal values tie, so the result is the one
/// sorted vector whatever the way, on up to `threads` threads. A list that comes as a few
/// ascending runs (a capture's lists come rule by rule) has its runs merged; any other is sorted
/// in stretches side by side first. Pairs of runs are merged side by side, a round at a time.
template <class T, class Less> void sortSideBySide(std::vector<T>& v, Less less, size_t threads) {
    if (v.size() < 64) { // a small capture's: nothing to gain
        std::sort(v.begin(), v.end(), less);
        return;
    }
    std::vector<size_t> runs{0};
    for (size_t i = 1; i < v.size(); ++i)
        if (less(v[i], v[i - 1])) runs.push_back(i);
    runs.push_back(v.size());
    if (runs.size() > 65) {
        if (threads < 2 || v.size() < 65536) {
            std::sort(v.begin(), v.end(), less);
            return;
        }
        runs.clear();
        for (size_t t = 0; t <= threads; ++t)
            runs.push_back(v.size() * t / threads);
        std::vector<std::function<void()>> jobs;
        for (size_t t = 0; t < threads; ++t)
            jobs.push_back([&, t] {
                std::sort(v.begin() + static_cast<std::ptrdiff_t>(runs[t]),
                          v.begin() + static_cast<std::ptrdiff_t>(runs[t + 1]), less);
            });
        runSideBySide(jobs, threads);
    }
    if (runs.size() <= 2) return;
    if (threads < 2) {
        const auto at = [&](size_t k) { return v.begin() + static_cast<std::ptrdiff_t>(runs[std::min(k, runs.size() - 1)]); };
        for (size_t width = 1; width + 1 < runs.size(); width *= 2)
            for (size_t r = 0; r + width + 1 < runs.size(); r += 2 * width)
                std::inplace_merge(at(r), at(r + width), at(r + 2 * width), less);
        return;
    }
    std::vector<T> other;
    resizeSideBySide(other, v.size());
    std::vector<T>* from = &v;
    std::vector<T>* to = &other;
    // Each merge of a pair is cut into pieces of the output too, so that the last rounds, a pair
    // or two as large as the list, are shared out as well: a piece's first places are found by
    // the count of each run's values that come before them.
    const size_t piece = std::max<size_t>(size_t{1} << 16, v.size() / (2 * std::max<size_t>(threads, 1)));
    while (runs.size() > 2) {
        std::vector<size_t> merged{0};
        std::vector<std::function<void()>> jobs;
        for (size_t r = 0; r + 1 < runs.size(); r += 2) {
            const size_t a = runs[r], b = runs[r + 1], c = r + 2 < runs.size() ? runs[r + 2] : b;
            for (size_t k0 = 0; k0 < c - a; k0 += piece)
                jobs.push_back([=, &less] {
                    const T* first = from->data() + a;
                    const T* second = from->data() + b;
                    const size_t na = b - a, nb = c - b;
                    // How many of the first run's values are among the merge's first k.
                    const auto taken = [&](size_t k) {
                        size_t lo = k > nb ? k - nb : 0, hi = std::min(k, na);
                        while (lo < hi) {
                            const size_t i = lo + (hi - lo) / 2;
                            if (less(second[k - i - 1], first[i]))
                                hi = i;
                            else
                                lo = i + 1;
                        }
                        return lo;
                    };
                    const size_t k1 = std::min(c - a, k0 + piece);
                    const size_t i0 = taken(k0), i1 = taken(k1);
                    std::merge(first + i0, first + i1, second + (k0 - i0), second + (k1 - i1), to->data() + a + k0, less);
                });
            merged.push_back(c);
        }
        runSideBySide(jobs, threads);
        runs = std::move(merged);
        std::swap(from, to);
    }
    if (from != &v) v.swap(other);
}

} // namespace common
