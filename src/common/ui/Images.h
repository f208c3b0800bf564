#pragma once
// Images of the program's "images" folder for buttons and tabs.

#include <QPixmap>
#include <QString>

class QAbstractButton;

namespace publicMethods {

/// Opens images/<fileName> in the program folder. With a control, the control shows the image
/// instead of its caption. A missing or unreadable file writes the error and then the file's path
/// to the standard output and gives a null pixmap; the control keeps its caption.
QPixmap loadImage(const QString& programDir, const QString& fileName, QAbstractButton* control = nullptr);

} // namespace publicMethods
