#pragma once
// The pictures built into the program (Qt resources): loaded from memory, no temporary files.

#include <QIcon>
#include <QPixmap>

namespace publicMethods {

/// The program icon of the read-me and About windows.
QIcon programIcon();
/// The About window's logo, 58 x 64.
QPixmap aboutLogo();
/// The QR code of the download address, 125 x 125.
QPixmap aboutQrCode();

} // namespace publicMethods
