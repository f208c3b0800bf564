#include "store/Setup.h"

#include "common/Utf.h"
#include "common/WholeNumber.h"
#include "common/constant.h"

#include <map>

namespace settings {
namespace {

constexpr int kJoinerCount = 4; // 直接连接, 确保换行, 添加空行, 插入字符

using SetupMap = std::map<std::string, std::string, std::less<>>;

const std::string* find(const SetupMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

int intOr(const SetupMap& map, const std::string& key, int fallback) {
    int value = 0;
    const std::string* text = find(map, key);
    return text && parseInt(*text, value) ? value : fallback;
}

bool flagOr(const SetupMap& map, const std::string& key, bool fallback) {
    const std::string* text = find(map, key);
    return text ? *text == "1" : fallback;
}

std::vector<int> parseIds(const std::string* text) {
    std::vector<int> ids;
    if (!text || text->empty()) return ids;
    std::string_view rest(*text);
    for (;;) {
        const size_t comma = rest.find(',');
        int id = 0;
        if (!parseInt(rest.substr(0, comma), id)) return {};
        ids.push_back(id);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return ids;
}

std::string numbered(const char* word, int n) {
    return word + std::to_string(n);
}

} // namespace

bool parseInt(std::string_view text, int& out) {
    const std::optional<int> value = numbers::parseWhole<int>(text);
    if (value) out = *value;
    return value.has_value();
}

StoredSettings loadSettings(const std::vector<SetupRow>& rows) {
    SetupMap map;
    for (const auto& [key, value] : rows)
        map[key] = value; // a later row of a key wins

    StoredSettings s;
    s.intTipTime = intOr(map, "TipTime", s.intTipTime);
    s.isEditableTextBox = intOr(map, "EditEnable", s.isEditableTextBox);
    s.isAutoRun = intOr(map, "AutoStart", s.isAutoRun);
    s.isAutoCapture = intOr(map, "Capture", s.isAutoCapture);
    s.isAutoSave = intOr(map, "AutoSave", s.isAutoSave);
    if (const std::string* code = find(map, "TextCode")) s.strCode = *code;
    s.isBlankLine = flagOr(map, "BlankLink", s.isBlankLine);
    s.isBlankIndent = flagOr(map, "BlankIndent", s.isBlankIndent);
    s.isCleanHtml = flagOr(map, "CleanHtml", s.isCleanHtml);
    s.listChkValue = parseIds(find(map, "MulScreen"));
    s.intScreen = std::max(0, intOr(map, "Screen", 0));
    s.intConnectModel = intOr(map, "ConnectModel", 0);
    if (s.intConnectModel < 0 || s.intConnectModel >= kJoinerCount) s.intConnectModel = 0;

    for (int n = 1; n <= constant::INT_RECORD_COUNT; ++n) {
        const std::string* code = find(map, numbered("FilterCode", n));
        const std::string* model = find(map, numbered("FilterModel", n));
        FilterEntry entry;
        if (!code || !model || !parseInt(*model, entry.model)) break;
        entry.code = utf::toU32(*code);
        s.filterHistory.push_back(std::move(entry));
    }
    for (int n = 1; n <= constant::INT_RECORD_COUNT; ++n) {
        const std::string* findText = find(map, numbered("Find", n));
        const std::string* replace = find(map, numbered("Replace", n));
        const std::string* regular = find(map, numbered("Regular", n));
        const std::string* matchCase = find(map, numbered("Case", n));
        ReplaceEntry entry;
        if (!findText || !replace || !regular || !matchCase || !parseInt(*regular, entry.regular) ||
            !parseInt(*matchCase, entry.matchCase))
            break;
        entry.find = utf::toU32(*findText);
        entry.replace = utf::toU32(*replace);
        s.replaceHistory.push_back(std::move(entry));
    }
    return s;
}

std::vector<SetupRow> settingsRows(const StoredSettings& s) {
    std::vector<SetupRow> rows;
    int n = 0;
    for (const ReplaceEntry& e : s.replaceHistory) {
        if (++n > constant::INT_RECORD_COUNT) break;
        rows.emplace_back(numbered("Find", n), utf::toU8(e.find));
        rows.emplace_back(numbered("Replace", n), utf::toU8(e.replace));
        rows.emplace_back(numbered("Regular", n), std::to_string(e.regular));
        rows.emplace_back(numbered("Case", n), std::to_string(e.matchCase));
    }
    n = 0;
    for (const FilterEntry& e : s.filterHistory) {
        if (++n > constant::INT_RECORD_COUNT) break;
        rows.emplace_back(numbered("FilterCode", n), utf::toU8(e.code));
        rows.emplace_back(numbered("FilterModel", n), std::to_string(e.model));
    }
    rows.emplace_back("BlankLink", s.isBlankLine ? "1" : "0");
    rows.emplace_back("BlankIndent", s.isBlankIndent ? "1" : "0");
    rows.emplace_back("CleanHtml", s.isCleanHtml ? "1" : "0");
    std::string ids;
    for (int id : s.listChkValue) {
        if (!ids.empty()) ids += ',';
        ids += std::to_string(id);
    }
    rows.emplace_back("MulScreen", ids);
    rows.emplace_back("Screen", std::to_string(s.intScreen));
    rows.emplace_back("ConnectModel", std::to_string(s.intConnectModel));
    return rows;
}

std::vector<SetupRow> dialogRows(const StoredSettings& s) {
    return {{"AutoStart", std::to_string(s.isAutoRun)},
            {"Capture", std::to_string(s.isAutoCapture)},
            {"EditEnable", std::to_string(s.isEditableTextBox)},
            {"AutoSave", std::to_string(s.isAutoSave)},
            {"TextCode", s.strCode},
            {"TipTime", std::to_string(s.intTipTime)}};
}

int selectedScreen(int screen, int count) {
    return screen >= 0 && screen < count ? screen : 0;
}

} // namespace settings
