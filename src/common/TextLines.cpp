#include "common/TextLines.h"

#include "common/Regex.h"
#include "common/SideBySide.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace publicMethods {

namespace {

// What "^\s*$\n" (op 0) and "^[ \u3000\s]+" (any other op), in multi-line mode, remove when
// every match is replaced by nothing, worked out in one pass over text[from, to) that writes
// over it from `from` as it reads; gives where what is kept ends. A run of white space that
// starts a line goes whole for op 1; for op 0 it goes up to and with its last line feed (what
// the greedy "\s*" gives back to let "$\n" match), and stays when it holds none.
size_t deleteBlankRuns(std::u32string& text, size_t from, size_t to, bool lineStart, int op) {
    size_t read = from, write = from;
    while (read < to) {
        if (lineStart && regex::isSpace(text[read])) {
            size_t end = read, lastFeed = std::u32string::npos;
            while (end < to && regex::isSpace(text[end])) {
                if (text[end] == U'\n') lastFeed = end;
                ++end;
            }
            const size_t keep = op != 0 ? end : lastFeed == std::u32string::npos ? read : lastFeed + 1;
            for (size_t i = keep; i < end; ++i)
                text[write++] = text[i];
            // What follows the run is no white space, so no run starts there.
            lineStart = false;
            read = end;
            continue;
        }
        lineStart = text[read] == U'\n';
        text[write++] = text[read++];
    }
    return write;
}

} // namespace

// A large text in stretches side by side, each cut just after a line feed: a run that a cut
// parts goes or stays in its two pieces as it would whole, since the second piece starts a line
// as the run's own line feed left it.
void deleteBlankLineInPlace(std::u32string& text, int op) {
    constexpr size_t kStretched = size_t{1} << 20;
    const size_t size = text.size();
    const size_t threads = size >= kStretched ? common::sideBySideThreads() : 1;
    if (threads < 2) {
        text.resize(deleteBlankRuns(text, 0, size, true, op));
        return;
    }
    std::vector<size_t> cuts{0};
    for (size_t t = 1; t < threads; ++t) {
        const size_t feed = text.find(U'\n', std::max(cuts.back(), size * t / threads));
        cuts.push_back(feed == std::u32string::npos ? size : feed + 1);
    }
    cuts.push_back(size);
    std::vector<size_t> ends(threads);
    std::vector<std::function<void()>> jobs;
    for (size_t t = 0; t < threads; ++t)
        jobs.push_back([&, t] { ends[t] = deleteBlankRuns(text, cuts[t], cuts[t + 1], true, op); });
    common::runSideBySide(jobs, threads);
    size_t write = ends[0];
    for (size_t t = 1; t < threads; ++t) {
        if (write != cuts[t])
            std::copy(text.begin() + static_cast<std::ptrdiff_t>(cuts[t]),
                      text.begin() + static_cast<std::ptrdiff_t>(ends[t]), text.begin() + static_cast<std::ptrdiff_t>(write));
        write += ends[t] - cuts[t];
    }
    text.resize(write);
}

std::u32string deleteBlankLine(std::u32string_view text, int op) {
    std::u32string out(text);
    deleteBlankLineInPlace(out, op);
    return out;
}

} // namespace publicMethods
