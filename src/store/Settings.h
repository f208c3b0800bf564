#pragma once
// The load of the settings and the rule list at start and the save at close, on system.db.

#include "store/ScreenPreset.h"
#include "store/Setup.h"

#include <string>
#include <vector>

namespace settings {

/// One entry of the rule lists: a row of the `screen` table.
struct RuleListEntry {
    int id = 0;
    std::u32string name;
    bool operator==(const RuleListEntry&) const = default;
};

/// What the load at start gives the main window.
struct LoadedSetup {
    StoredSettings settings;          // defaults where the database gave nothing
    std::vector<RuleListEntry> rules; // in ascending `sort` order
    bool ok = true;                   // false: system.db could be neither opened nor created
    std::string error;                // why, when !ok
    std::string rulesError;           // why the rule list could not be read (empty when it was)
};

/// Creates the tables when missing (`presets` into a new `screen` table, see
/// publicMethods::initDatabase), reads every setting and the rule list. When the database cannot
/// be used, every value is its default and ok is false.
LoadedSetup initializeSetup(const std::vector<publicMethods::ScreenPreset>& presets,
                            const std::vector<std::vector<publicMethods::ScreenPreset>>& earlierPresets);

/// The rules in list order ("SELECT id,name FROM screen ORDER BY sort"); empty on failure, with
/// the reason in `error` when given.
std::vector<RuleListEntry> loadRuleList(std::string* error = nullptr);

/// The save at close: settingsRows() written through one connection, each row committing by
/// itself; a failed row is reported on the diagnostic output and skipped, and the others are
/// still written. False when the database could not be opened or any row failed; `error` then
/// says why (the first failure).
bool saveSetup(const StoredSettings& settings, std::string* error = nullptr);

} // namespace settings
