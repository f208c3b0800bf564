#include "app/ControlMap.h"

#include <QFile>
#include <QSaveFile>
#include <QTabBar>
#include <QTabWidget>
#include <QTextStream>
#include <QWidget>

namespace app {

bool writeControlMap(QWidget* window, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    QTextStream out(&file);
    auto line = [&out](const QString& name, const QRect& rect) {
        out << name << ' ' << rect.x() << ' ' << rect.y() << ' ' << rect.width() << ' ' << rect.height() << '\n';
    };
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->objectName().isEmpty() || !widget->isVisible()) continue;
        line(widget->objectName(), QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
        if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            QTabBar* bar = tabs->tabBar();
            for (int i = 0; i < tabs->count(); ++i) {
                const QRect tab = bar->tabRect(i);
                line(widget->objectName() + '#' + QString::number(i),
                     QRect(bar->mapToGlobal(tab.topLeft()), tab.size()));
            }
        }
    }
    return file.commit();
}

} // namespace app
