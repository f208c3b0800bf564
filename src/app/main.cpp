#include "app/MainWindow.h"
#include "common/ProgramPath.h"
#include "common/ui/Fonts.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    publicMethods::installFontSubstitutions();
    MainWindow window(QString::fromStdString(constant::STR_SELF_PATH().string()));
    window.show();
    return app.exec();
}
