#pragma once
// Opening a file or a web address with the system's default program.

#include <QString>

#include <functional>

class QUrl;

namespace publicMethods {

/// Opens the file with the program the system associates with its type; failures are ignored.
void openFile(const QString& path);

/// Opens a web address in the default browser (see webAddressToOpen: only http, https and ftp,
/// "http://" added when there is no scheme). False when the address is refused or could not be
/// handed to the browser; the caller then writes constant::STR_OPEN_WEB_REFUSED to the status line.
/// The second argument is accepted and not used.
bool openWebPage(const QString& address, const QString& ignored = QString());

/// What hands a URL to the system (QDesktopServices::openUrl); tests put a recorder in its place.
/// An empty function restores the real one.
void setUrlOpener(std::function<bool(const QUrl&)> opener);

} // namespace publicMethods
