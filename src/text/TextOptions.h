#pragma once
// The text tab's settings at the moment of a capture, gathered by the panel for the core.

#include <string>

namespace text {

/// Row 1 and 2 cleanups.
struct CleanupOptions {
    bool blankLink = true;   ///< "清空行": drop lines of white space only
    bool blankIndent = true; ///< "清行首空格": drop white space at line starts
    bool cleanHtml = true;   ///< "清HTML格式": HTML to text
};

/// Keyword interception: the mode and the controls it reads.
struct InterceptOptions {
    int mode = 0;    ///< index of ctrl_comInterceptModel, 0 "无筛选" … 10 "行字符长度介于 n~N"
    int handle = 0;  ///< index of ctrl_comInterceptHandle (match handling)
    int include = 0; ///< index of ctrl_comIncludeHandle (keyword handling)
    std::u32string key1, key2;
    std::u32string length1 = U"50", length2 = U"100"; ///< the spin boxes' texts, as typed
};

/// Chapter numbering.
struct IndexOptions {
    std::u32string style = U"无序号"; ///< the text shown in ctrl_comIndexModel
    bool lineBreak = false;           ///< "换行": the number on a line of its own
    std::u32string startIndex = U"1"; ///< the start number's text, as typed
    int counter = 0;                  ///< intTextCounter: captures already in the text box
};

/// A setting that made the capture skip interception.
enum class InterceptError { None, Key1, Key2, Length1, Length2 };

} // namespace text
