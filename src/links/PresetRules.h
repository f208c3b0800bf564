#pragma once
// The link rules a newly created system.db starts with, one per row of the `screen` table; the
// fields carry the `screen` columns of the same names (id and sort are the store's).

#include "store/ScreenPreset.h"

#include <vector>

namespace links {

using PresetRule = publicMethods::ScreenPreset;

/// The preset rules, in the order they are inserted (and first listed).
std::vector<PresetRule> presetRules();

/// The presets as each earlier release shipped them, oldest first. A stored rule that still equals
/// one of these in every field was never edited by its user and may take the current version of
/// its preset.
std::vector<std::vector<PresetRule>> earlierPresetRules();

} // namespace links
