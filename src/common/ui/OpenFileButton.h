#pragma once
// The " 打开 " button placed in the status line after a message that names an exported file.

#include <QPushButton>
#include <QString>

namespace publicMethods {

/// A link-like button (hand cursor, "宋体" 9, "#0000EE") that opens `path` with the program the
/// system associates with it. Unparented: setStatusContent takes it into the status line.
QPushButton* openFileButton(const QString& path);

} // namespace publicMethods
