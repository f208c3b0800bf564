#include "settings/ui/ProgramImages.h"

// Resources of a static library are registered only when something asks for them. The read-me
// window takes the program icon before the main window (which registers it too) exists.
static void initAboutResources() {
    Q_INIT_RESOURCE(quarrion_about);
}
static void initAppResources() {
    Q_INIT_RESOURCE(quarrion_app);
}

namespace publicMethods {

QIcon programIcon() {
    initAppResources();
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
