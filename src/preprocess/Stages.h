#pragma once
// The three preprocessing steps of the common settings (filter, conversion, replace), the stage
// rule that places each before capture, after capture or nowhere, and the text helpers they use.

#include <string>
#include <string_view>

namespace preprocess {

/// Stage values: the index of a step's stage selector.
enum Stage : int { STAGE_OFF = 0, STAGE_BEFORE = 1, STAGE_AFTER = 2 };

/// What the panel's controls hold.
struct StageSettings {
    int filterStage = STAGE_OFF;
    std::u32string filterCode; ///< the filter box's text
    int filterMode = 0;        ///< 0 "组合" (the text is an alternation), 1 "并列" (a set of characters)
    int convertStage = STAGE_OFF;
    int convertChoice = 0; ///< 0..13, the conversion drop-down's index
    int replaceStage = STAGE_OFF;
    std::u32string findText;
    std::u32string replaceText;
    int regular = 0;       ///< int_chkRegular
    int caseSensitive = 0; ///< int_chkCase: 1 compares case-sensitively

    bool operator==(const StageSettings&) const = default;
};

/// Steps that could not run because a box holds something that is not a valid pattern or template.
enum StageFault : unsigned {
    FAULT_NONE = 0,
    FAULT_FILTER_PATTERN = 1u << 0,   ///< the filter text does not compile in its mode
    FAULT_FIND_PATTERN = 1u << 1,     ///< the find text does not compile (regex on)
    FAULT_REPLACE_TEMPLATE = 1u << 2, ///< the replacement refers to a group the find pattern lacks
};

struct StageOutcome {
    std::u32string text;
    unsigned faults = FAULT_NONE; ///< StageFault bits of the steps that were skipped
};

/// Runs the steps whose stage equals `stage` in the order filter, conversion, replace. A step whose
/// pattern or template is invalid is skipped and reported in `faults`.
StageOutcome baseSetupChange(std::u32string_view text, int stage, const StageSettings& settings);

/// The filter step (acts when the filter selector is not 0 and the filter text is not empty).
std::u32string filterText(std::u32string_view text, const StageSettings& settings, unsigned* faults = nullptr);
/// The conversion step (acts when the conversion selector is not 0).
std::u32string convertText(std::u32string_view text, const StageSettings& settings);
/// The conversion by the drop-down's index (0..13); other values leave the text alone.
std::u32string convertByChoice(std::u32string_view text, int choice);
/// The replace step (acts when the replace selector is not 0 and the find text is not empty).
std::u32string replaceText(std::u32string_view text, const StageSettings& settings, unsigned* faults = nullptr);

/// model 0: removes the Han characters U+4E00..U+9FA5; 1: those and the Chinese symbols; 2: the symbols only.
std::u32string getUnchinese(std::u32string_view text, int model = 0);
/// Literal replacement of every non-overlapping occurrence; distinguish 0 compares case-insensitively.
/// An empty find text leaves the text alone.
std::u32string ignoreCaseReplace(std::u32string_view find, std::u32string_view replace, std::u32string_view text,
                                 int distinguish);
/// True for a character that takes two display columns: any code outside printable ASCII.
bool isChinese(char32_t c);

} // namespace preprocess
