#include "preprocess/StageRunner.h"

#include "common/constant.h"

namespace preprocess {

StageRunner::StageRunner(StageSettings settings) : settings_(std::move(settings)) {
    // A typed text equal to a fixed entry acts as that entry.
    for (size_t i = 0; i < constant::STRS_FILTERS_MODLE.size(); ++i)
        if (settings_.filterCode == constant::STRS_FILTERS_MODLE[i]) fixedFilter_ = static_cast<int>(i);

    if (settings_.filterStage != STAGE_OFF && !settings_.filterCode.empty() && fixedFilter_ < 0) {
        // The filter text is a pattern fragment, inserted as it stands.
        const std::u32string pattern =
            settings_.filterMode == 1 ? U"[" + settings_.filterCode + U"]+" : U"(" + settings_.filterCode + U")";
        regex::Regex re(pattern, regex::MultiLine);
        if (re.valid())
            filterPattern_ = std::move(re);
        else
            faults_ |= FAULT_FILTER_PATTERN;
    }
    if (settings_.replaceStage != STAGE_OFF && !settings_.findText.empty() && settings_.regular == 1) {
        const unsigned flags = regex::MultiLine | (settings_.caseSensitive == 1 ? 0u : unsigned(regex::IgnoreCase));
        regex::Regex re(settings_.findText, flags);
        if (!re.valid())
            faults_ |= FAULT_FIND_PATTERN;
        else if (re.templateError(settings_.replaceText))
            faults_ |= FAULT_REPLACE_TEMPLATE;
        else
            findPattern_ = std::move(re);
    }
}

StageOutcome StageRunner::run(std::u32string_view text, int stage) const {
    StageOutcome out{std::u32string(text), FAULT_NONE};
    if (stage == STAGE_OFF) return out;
    if (settings_.filterStage == stage) out.text = filter(out.text, &out.faults);
    if (settings_.convertStage == stage) out.text = convert(out.text);
    if (settings_.replaceStage == stage) out.text = replace(out.text, &out.faults);
    return out;
}

std::u32string StageRunner::filter(std::u32string_view text, unsigned* faults) const {
    if (settings_.filterStage == STAGE_OFF || settings_.filterCode.empty()) return std::u32string(text);
    switch (fixedFilter_) {
    case 0:
        return getUnchinese(text, 0);
    case 1:
        return getUnchinese(text, 2);
    case 2:
        return getUnchinese(text, 1);
    default:
        break;
    }
    if (!filterPattern_) {
        if (faults) *faults |= FAULT_FILTER_PATTERN;
        return std::u32string(text);
    }
    auto out = filterPattern_->substitute(text, U"");
    return out ? std::move(*out) : std::u32string(text);
}

std::u32string StageRunner::convert(std::u32string_view text) const {
    if (settings_.convertStage == STAGE_OFF) return std::u32string(text);
    return convertByChoice(text, settings_.convertChoice);
}

std::u32string StageRunner::replace(std::u32string_view text, unsigned* faults) const {
    if (settings_.replaceStage == STAGE_OFF || settings_.findText.empty()) return std::u32string(text);
    if (settings_.regular != 1)
        return ignoreCaseReplace(settings_.findText, settings_.replaceText, text, settings_.caseSensitive);
    if (!findPattern_) {
        if (faults) *faults |= faults_ & (FAULT_FIND_PATTERN | FAULT_REPLACE_TEMPLATE);
        return std::u32string(text);
    }
    auto out = findPattern_->substitute(text, settings_.replaceText);
    if (!out) {
        if (faults) *faults |= FAULT_REPLACE_TEMPLATE;
        return std::u32string(text);
    }
    return std::move(*out);
}

} // namespace preprocess
