#pragma once
// The settings kept in the `setup` table: every key with its default and parse rule, the load
// at start and the rows the main window writes when it closes. Pure logic over rows of text;
// Settings.h does the database work.

#include "common/StoredSettings.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace settings {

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
