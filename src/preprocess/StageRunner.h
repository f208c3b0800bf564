#pragma once
// The steps of one set of panel settings with their patterns compiled once, for callers that run
// them many times (link extraction runs the after-capture stage on every captured link).

#include "common/Regex.h"
#include "preprocess/Stages.h"

#include <optional>

namespace preprocess {

class StageRunner final {
public:
    explicit StageRunner(StageSettings settings);

    StageOutcome run(std::u32string_view text, int stage) const;
    std::u32string filter(std::u32string_view text, unsigned* faults = nullptr) const;
    std::u32string convert(std::u32string_view text) const;
    std::u32string replace(std::u32string_view text, unsigned* faults = nullptr) const;

    /// Faults known without any text: the boxes whose pattern or template is invalid (for steps that are on).
    unsigned faults() const { return faults_; }
    const StageSettings& settings() const { return settings_; }

private:
    StageSettings settings_;
    int fixedFilter_ = -1; ///< index of the filter text among the fixed entries, or -1
    std::optional<regex::Regex> filterPattern_;
    std::optional<regex::Regex> findPattern_;
    unsigned faults_ = FAULT_NONE;
};

} // namespace preprocess
