#include "common/ui/SystemOpen.h"

#include "common/WebAddress.h"
#include "common/ui/Ucs4.h"

#include <QDesktopServices>
#include <QUrl>

namespace publicMethods {
namespace {

std::function<bool(const QUrl&)>& urlOpener() {
    static std::function<bool(const QUrl&)> opener;
    return opener;
}

bool openUrl(const QUrl& url) {
    if (const auto& opener = urlOpener()) return opener(url);
    return QDesktopServices::openUrl(url);
}

} // namespace

void setUrlOpener(std::function<bool(const QUrl&)> opener) {
    urlOpener() = std::move(opener);
}

void openFile(const QString& path) {
    if (path.isEmpty()) return;
    openUrl(QUrl::fromLocalFile(path));
}

bool openWebPage(const QString& address, const QString& /*ignored*/) {
    const std::u32string text = toU32(address);
    const auto checked = webAddressToOpen(text);
    if (!checked) return false;
    const QUrl url(fromU32(*checked), QUrl::TolerantMode);
    // Check what Qt made of it too: the browser gets exactly this URL.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("ftp")))
        return false;
    return openUrl(url);
}

} // namespace publicMethods
