#include "preprocess/Stages.h"

#include "common/constant.h"
#include "preprocess/CharConvert.h"
#include "preprocess/StageRunner.h"
#include "preprocess/ZhConvert.h"

#include <unicode/uchar.h>

namespace preprocess {
namespace {

bool isHan(char32_t c) {
    return c >= 0x4E00 && c <= 0x9FA5;
}

bool isChinesePunctuation(char32_t c) {
    return constant::STR_CHINESE_PUNCTUATION.find(c) != std::u32string_view::npos;
}

// Simple (one to one) lower-casing, so offsets in the lowered text are offsets in the original.
std::u32string lowered(std::u32string_view text) {
    std::u32string out(text);
    for (char32_t& c : out)
        c = static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
    return out;
}

} // namespace

StageOutcome baseSetupChange(std::u32string_view text, int stage, const StageSettings& settings) {
    return StageRunner(settings).run(text, stage);
}

std::u32string filterText(std::u32string_view text, const StageSettings& settings, unsigned* faults) {
    return StageRunner(settings).filter(text, faults);
}

std::u32string convertText(std::u32string_view text, const StageSettings& settings) {
    return settings.convertStage == STAGE_OFF ? std::u32string(text) : convertByChoice(text, settings.convertChoice);
}

std::u32string convertByChoice(std::u32string_view text, int choice) {
    using namespace constant;
    const std::u32string letters = std::u32string(STR_FULL_ANGLE_LETTER01) + std::u32string(STR_FULL_ANGLE_LETTER02);
    switch (choice) {
    case 0:
        return convertQ2B(text);
    case 1:
        return convertQ2B(text, letters);
    case 2:
        return convertQ2B(text, STR_FULL_ANGLE_NUMBER);
    case 3:
        return convertQ2B(text, letters + std::u32string(STR_FULL_ANGLE_NUMBER));
    case 4:
        return convertQ2B(text, STR_FULL_ANGLE_HYPERLINK);
    case 5:
        return convertQ2B(text, STR_FULL_ANGLE_CONNECT);
    case 6:
        return convertQ2B(text, STR_FULL_ANGLE_PUNCTUATION);
    case 7:
        return convertB2Q(text);
    case 8:
        return convertB2Q(text, STR_HALF_ANGLE_PUNCTUATION);
    case 9:
        return convertHtmlChar(text, 0);
    case 10:
        return convertHtmlChar(text, 1);
    case 11:
        return convertHtmlEscape(text);
    case 12:
        return convertS2T(text);
    case 13:
        return convertT2S(text);
    default:
        return std::u32string(text);
    }
}

std::u32string replaceText(std::u32string_view text, const StageSettings& settings, unsigned* faults) {
    return StageRunner(settings).replace(text, faults);
}

std::u32string getUnchinese(std::u32string_view text, int model) {
    const bool han = model == 0 || model == 1;
    const bool punctuation = model == 1 || model == 2;
    std::u32string out;
    out.reserve(text.size());
    for (char32_t c : text)
        if (!(han && isHan(c)) && !(punctuation && isChinesePunctuation(c))) out.push_back(c);
    return out;
}

std::u32string ignoreCaseReplace(std::u32string_view find, std::u32string_view replace, std::u32string_view text,
                                 int distinguish) {
    if (find.empty()) return std::u32string(text);
    const std::u32string lowText = distinguish == 0 ? lowered(text) : std::u32string();
    const std::u32string lowFind = distinguish == 0 ? lowered(find) : std::u32string(find);
    const std::u32string_view haystack = distinguish == 0 ? std::u32string_view(lowText) : text;
    std::u32string out;
    out.reserve(text.size());
    size_t from = 0;
    for (size_t at = haystack.find(lowFind); at != std::u32string_view::npos; at = haystack.find(lowFind, from)) {
        out.append(text.substr(from, at - from));
        out.append(replace);
        from = at + lowFind.size();
    }
    out.append(text.substr(from));
    return out;
}

bool isChinese(char32_t c) {
    return c < 32 || c > 126;
}

} // namespace preprocess
