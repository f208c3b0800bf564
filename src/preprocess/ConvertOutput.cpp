#include "preprocess/ConvertOutput.h"

namespace preprocess {

void ConvertOutput::collect(Chain chain, std::u32string& out) const {
    walk_.clear();
    for (Chain c = chain; c != kEmpty; c = pieces_[c].parent)
        walk_.push_back(c);
    for (auto it = walk_.rbegin(); it != walk_.rend(); ++it)
        out.append(std::u32string_view(chars_).substr(pieces_[*it].start, pieces_[*it].length));
}

} // namespace preprocess
