#include "app/ControlMap.h"
#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "common/ProgramPath.h"
#include "common/constant.h"
#include "common/ui/Dialogs.h"
#include "common/ui/Fonts.h"
#include "common/ui/Translations.h"
#include "settings/ui/ReadmeWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("com.example.quarrion")); // its menu entry and icon
    publicMethods::installApplicationFont();
    publicMethods::installQtTranslations(QString::fromStdU16String(constant::STR_SELF_PATH().u16string()));
    // A second program on the same data folder would overwrite the first one's auto-save files.
    SingleInstance instance(QString::fromStdU16String(constant::dataFolder().u16string()));
    if (!instance.acquire()) {
        WidgetDialogs().info(nullptr, QString::fromUtf8(constant::STR_ALREADY_RUNNING_TITLE.data()),
                             QString::fromUtf8(constant::STR_ALREADY_RUNNING.data()));
        return 0;
    }
    readme(); // the start-up notes, when readme.txt is there; the main window comes after
    MainWindow window{QString()}; // the data and share folders of this copy (common/ProgramPath.h)
    window.show();
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, [&window] {
        window.showNormal();
        window.raise();
        window.activateWindow();
    });
    // End-to-end tests only: say where the controls are, again whenever a tab or a dialog shows.
    if (const QString map = qEnvironmentVariable("QUARRION_E2E_CONTROL_MAP"); !map.isEmpty()) {
        app::watchWindow(&window, map);
        app::watchDialogs(map);
    }
    return app.exec();
}
