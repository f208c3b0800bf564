#pragma once
// Auto-save as the main window runs it after every dispatched capture.

#include "links/LinkRecord.h"

#include <QString>

#include <span>

struct AppContext;

namespace settings {

/// Saves the collection of `mode` (1 the text box of text mode, else the link table)
/// into the program's folder when auto-save is on. Returns the status message of a failed save,
/// naming the file, or the empty text when it was saved or had nothing to do.
QString runAutoSave(const AppContext& context, int mode, const QString& boxText,
                    std::span<const links::LinkRecord> records);
/// As above, for the mode of the open tab.
QString runAutoSave(const AppContext& context, const QString& boxText, std::span<const links::LinkRecord> records);

} // namespace settings
