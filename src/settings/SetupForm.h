#pragma once
// What the settings dialog shows and stores, apart from its widgets: how the stored keys fill the
// form, how the tooltip spin box's text is corrected, and the rows "确定" writes.

#include "store/Setup.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

/// The state of the dialog's controls.
struct SetupForm {
    bool tipEnabled = true;         // "启用工具提示"
    int tipTime = 8;                // the spin box, 1 to 60
    bool autoStart = false;         // "软件运行后自动进入监听模式"
    bool capture = false;           // "进入监听模式前执行捕获命令"
    bool editEnable = false;        // "文本捕获预览框可编辑"
    bool autoSave = true;           // "自动保存捕获到的数据"
    std::string textCode = "UTF-8"; // one of constant::LIST_TEXT_CODE
    bool operator==(const SetupForm&) const = default;
};

/// Reads one stored setting: the value of the key, or `fallback` when there is none.
using SetupReader = std::function<std::string(std::string_view key, std::string_view fallback)>;

/// The form for the main window's tooltip time (0: tooltips off, the spin box at 8) and the keys
/// AutoStart, Capture, EditEnable, AutoSave (a value that is not an integer counts as its default)
/// and TextCode (anything but one of the six names exactly shows as "UTF-8").
SetupForm initialForm(int tipTime, const SetupReader& read);

/// A whole number (blanks around, an optional sign) limited to lo..hi, however many digits it has;
/// nothing when the text is not one.
std::optional<int> clampWholeNumber(std::string_view text, int lo, int hi);

/// The spin box's text corrected: a decimal integer (blanks around allowed) limited to 1..60,
/// or 8 when the text is not one.
int legalizeTipTime(std::string_view text);

/// The tooltip time the form stands for: the spin box's value, or 0 with tooltips off.
int formTipTime(const SetupForm& form);

/// The rows "确定" writes, in order: TipTime, AutoStart, Capture, EditEnable, AutoSave, TextCode.
std::vector<SetupRow> formRows(const SetupForm& form);

} // namespace settings
