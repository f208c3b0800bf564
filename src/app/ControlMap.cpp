#include "app/ControlMap.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QSaveFile>
#include <QTabBar>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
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

namespace {

class DialogWatcher final : public QObject {
public:
    DialogWatcher(QString path, QObject* parent) : QObject(parent), path_(std::move(path)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() == QEvent::Show && dialog && dialog->isWindow() && !dialog->objectName().isEmpty()) {
            QPointer<QDialog> shown(dialog);
            const QString file = path_ + '.' + dialog->objectName();
            QTimer::singleShot(300, this, [shown, file] {
                if (shown && shown->isVisible()) writeControlMap(shown, file);
            });
        }
        return false;
    }

private:
    QString path_;
};

} // namespace

void watchDialogs(const QString& path) {
    qApp->installEventFilter(new DialogWatcher(path, qApp));
}

} // namespace app
