#include "settings/SetupForm.h"

#include "common/WholeNumber.h"
#include "common/constant.h"

#include <algorithm>

namespace settings {
namespace {

bool storedFlag(const SetupReader& read, std::string_view key, bool fallback) {
    int value = 0;
    if (!parseInt(read(key, fallback ? "1" : "0"), value)) return fallback;
    return value != 0;
}

std::string flagText(bool on) {
    return on ? "1" : "0";
}

} // namespace

SetupForm initialForm(int tipTime, const SetupReader& read) {
    SetupForm form;
    form.tipEnabled = tipTime != 0;
    form.tipTime = tipTime == 0 ? constant::INT_TIPTIME_DEFAULT : tipTime;
    form.autoStart = storedFlag(read, "AutoStart", false);
    form.capture = storedFlag(read, "Capture", false);
    form.editEnable = storedFlag(read, "EditEnable", false);
    form.autoSave = storedFlag(read, "AutoSave", true);
    const std::string code = read("TextCode", constant::STR_CONVER_CODE);
    const auto& codes = constant::LIST_TEXT_CODE;
    form.textCode = std::find(codes.begin(), codes.end(), code) != codes.end() ? code : std::string(codes.front());
    return form;
}

std::optional<int> clampWholeNumber(std::string_view text, int lo, int hi) {
    int value = 0;
    if (parseInt(text, value)) return std::clamp(value, lo, hi);
    // A whole number too long for an int is still a number: it lies beyond one end of the range.
    std::string_view digits = numbers::trimBlanks(text);
    if (digits.empty()) return std::nullopt;
    const bool negative = digits.front() == '-';
    if (negative || digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    return negative ? lo : hi;
}

int legalizeTipTime(std::string_view text) {
    return clampWholeNumber(text, constant::INT_TIPTIME_MIN, constant::INT_TIPTIME_MAX)
        .value_or(constant::INT_TIPTIME_DEFAULT);
}

int formTipTime(const SetupForm& form) {
    return form.tipEnabled ? form.tipTime : 0;
}

std::vector<SetupRow> formRows(const SetupForm& form) {
    return {{"TipTime", std::to_string(formTipTime(form))},
            {"AutoStart", flagText(form.autoStart)},
            {"Capture", flagText(form.capture)},
            {"EditEnable", flagText(form.editEnable)},
            {"AutoSave", flagText(form.autoSave)},
            {"TextCode", form.textCode}};
}

} // namespace settings
