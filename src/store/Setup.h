#pragma once
// The settings kept in the `setup` table: every key with its default and parse rule, the load
// at start and the rows the main window writes when it closes. Pure logic over rows of text;
// Settings.h does the database work.

#include <string>
#include <string_view>
#include <utility>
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

/// A (key, value) row of the `setup` table; UTF-8 texts, as in the database.
using SetupRow = std::pair<std::string, std::string>;

/// The settings from the rows of "SELECT name,value FROM setup", in table order: a later row of
/// a key wins; a missing or unreadable value gives its default; a history ends before its first
/// incomplete entry. `ConnectModel` beyond the joiner list and `Screen` below 0 give 0 (a
/// `Screen` beyond the rule list is checked when the list is known: selectedScreen()).
StoredSettings loadSettings(const std::vector<SetupRow>& rows);

/// The rows the main window writes at close, in their order: for each find-and-replace entry
/// Find{n}, Replace{n}, Regular{n}, Case{n}; for each filter entry FilterCode{n}, FilterModel{n};
/// then BlankLink, BlankIndent, CleanHtml, MulScreen, Screen, ConnectModel.
std::vector<SetupRow> settingsRows(const StoredSettings& settings);

/// The rows the settings dialog writes: AutoStart, Capture, EditEnable, AutoSave, TextCode, TipTime.
std::vector<SetupRow> dialogRows(const StoredSettings& settings);

/// The entry of the single-rule list to select: `screen` when it lies within a list of `count`
/// entries, else the first.
int selectedScreen(int screen, int count);

/// A decimal integer with blanks around it allowed; false for anything else (or out of int range).
bool parseInt(std::string_view text, int& out);

} // namespace settings
