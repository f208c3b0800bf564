#pragma once
// The save dialog of every export.

#include <QString>

class Dialogs;
class QWidget;

namespace publicMethods {

/// getExportFilepath: the save dialog of kind `model` (0 text file, 1 Excel workbook, 2 web page;
/// anything else is taken as 0) over `parent`; the chosen path as the user left it (no extension
/// added), or the empty text when cancelled.
QString getExportFilepath(Dialogs& dialogs, QWidget* parent, int model = 0);

} // namespace publicMethods
