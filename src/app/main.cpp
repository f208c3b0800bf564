#include "app/ControlMap.h"
#include "app/MainWindow.h"
#include "common/ProgramPath.h"
#include "common/ui/Fonts.h"
#include "common/ui/Translations.h"
#include "settings/ui/ReadmeWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("com.example.quarrion")); // its menu entry and icon
    publicMethods::installApplicationFont();
    publicMethods::installQtTranslations(QString::fromStdU16String(constant::STR_SELF_PATH().u16string()));
    readme(); // the start-up notes, when readme.txt is there; the main window comes after
    MainWindow window{QString()}; // the data and share folders of this copy (common/ProgramPath.h)
    window.show();
    // End-to-end tests only: say where the controls are, again whenever a tab or a dialog shows.
    if (const QString map = qEnvironmentVariable("QUARRION_E2E_CONTROL_MAP"); !map.isEmpty()) {
        app::watchWindow(&window, map);
        app::watchDialogs(map);
    }
    return app.exec();
}
