#pragma once
// Where the composite panel puts each rule's check box: three to a row, each row indented by two
// blanks, each box but the last of its row followed by blanks up to 22 display units.

#include <cstddef>
#include <string>
#include <vector>

namespace links {

struct CompositeBox {
    size_t row = 0;
    size_t column = 0;
    size_t blanksAfter = 0; // blanks inserted after the box (0 for the last of a row)
};

std::vector<CompositeBox> compositeLayout(const std::vector<std::u32string>& names);

} // namespace links
