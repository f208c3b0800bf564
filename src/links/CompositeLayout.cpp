#include "links/CompositeLayout.h"

#include "common/TooltipGeometry.h"
#include "common/constant.h"

namespace links {

std::vector<CompositeBox> compositeLayout(const std::vector<std::u32string>& names) {
    const size_t perRow = constant::INT_SCREEN_COLUMN_COUNT;
    const size_t width = constant::INT_SCREEN_COLUMN_LENGHT;
    std::vector<CompositeBox> boxes;
    boxes.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        CompositeBox box{i / perRow, i % perRow, 0};
        if ((i + 1) % perRow != 0) {
            const size_t used = publicMethods::getTextRealLen(names[i]);
            box.blanksAfter = used < width ? width - used : 0;
        }
        boxes.push_back(box);
    }
    return boxes;
}

} // namespace links
