#include "settings/ui/ProgramImages.h"

// Resources of a static library are registered only when something asks for them.
static void initAboutResources() {
    Q_INIT_RESOURCE(quarrion_about);
}

namespace publicMethods {

QIcon programIcon() {
    return QIcon(QStringLiteral(":/quarrion/quarrion.ico"));
}

QPixmap aboutLogo() {
    initAboutResources();
    return QPixmap(QStringLiteral(":/about/logo.png"));
}

QPixmap aboutQrCode() {
    initAboutResources();
    return QPixmap(QStringLiteral(":/about/qrcode.png"));
}

} // namespace publicMethods
