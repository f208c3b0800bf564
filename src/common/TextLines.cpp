#include "common/TextLines.h"

#include "common/Regex.h"

namespace publicMethods {

// What "^\s*$\n" (op 0) and "^[ \u3000\s]+" (any other op), in multi-line mode, remove when
// every match is replaced by nothing, worked out in one pass that writes over the text as it
// reads it. A run of white space that starts a line goes whole for op 1; for op 0 it goes up to
// and with its last line feed (what the greedy "\s*" gives back to let "$\n" match), and
// stays when it holds none.
void deleteBlankLineInPlace(std::u32string& text, int op) {
    size_t read = 0, write = 0;
    const size_t size = text.size();
    bool lineStart = true;
    while (read < size) {
        if (lineStart && regex::isSpace(text[read])) {
            size_t end = read, lastFeed = std::u32string::npos;
            while (end < size && regex::isSpace(text[end])) {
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
    text.resize(write);
}

std::u32string deleteBlankLine(std::u32string_view text, int op) {
    std::u32string out(text);
    deleteBlankLineInPlace(out, op);
    return out;
}

} // namespace publicMethods
