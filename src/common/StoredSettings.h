#pragma once
// The settings the program keeps between runs, as plain values: the main window holds them while
// it runs and store/Setup.h reads and writes them as rows of the `setup` table.

#include <string>
#include <vector>

namespace settings {

/// One entry of the noise-character filter history.
struct FilterEntry {
    std::u32string code; // FilterCode{n}
    int model = 0;       // FilterModel{n}: 0 组合, 1 并列
    bool operator==(const FilterEntry&) const = default;
};

/// One entry of the find-and-replace history.
struct ReplaceEntry {
    std::u32string find;    // Find{n}
    std::u32string replace; // Replace{n}
    int regular = 0;        // Regular{n}: the "正则" flag
    int matchCase = 0;      // Case{n}: the "大小写" flag
    bool operator==(const ReplaceEntry&) const = default;
};

/// Everything the program keeps between runs, with the defaults of a first start.
struct StoredSettings {
    // written by the settings dialog
    int intTipTime = 8;            // TipTime: seconds, 0 turns tooltips off
    int isEditableTextBox = 0;     // EditEnable
    int isAutoRun = 0;             // AutoStart
    int isAutoCapture = 0;         // Capture
    int isAutoSave = 1;            // AutoSave
    std::string strCode = "UTF-8"; // TextCode, as stored
    // written by the main window at close
    bool isBlankLine = true;                  // BlankLink: "清空行"
    bool isBlankIndent = true;                // BlankIndent: "清行首空格"
    bool isCleanHtml = true;                  // CleanHtml: "清HTML格式"
    std::vector<int> listChkValue;            // MulScreen: ids of the ticked rules, in ticking order
    int intScreen = 0;                        // Screen: position in the single-rule list (custom entry last)
    int intConnectModel = 0;                  // ConnectModel: 0 直接连接 .. 3 插入字符
    std::vector<FilterEntry> filterHistory;   // most recent first, at most INT_RECORD_COUNT
    std::vector<ReplaceEntry> replaceHistory; // most recent first, at most INT_RECORD_COUNT

    bool operator==(const StoredSettings&) const = default;
};

} // namespace settings
