#include "app/ControlMap.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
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

// Long enough for the window system to place and lay out what was just shown.
constexpr int kSettleMs = 300;

void writeWhenSettled(QWidget* window, const QString& path) {
    // The window is the timer's context: a window closed and deleted meanwhile cancels it.
    QTimer::singleShot(kSettleMs, window, [window, path] {
        if (window->isVisible()) writeControlMap(window, path);
    });
}

class DialogWatcher final : public QObject {
public:
    DialogWatcher(QString path, QObject* parent) : QObject(parent), path_(std::move(path)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() == QEvent::Show && dialog && dialog->isWindow() && !dialog->objectName().isEmpty())
            writeWhenSettled(dialog, path_ + '.' + dialog->objectName());
        return false;
    }

private:
    QString path_;
};

} // namespace

void watchWindow(QWidget* window, const QString& path) {
    writeWhenSettled(window, path);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
        QObject::connect(tabs, &QTabWidget::currentChanged, window, [window, path] { writeWhenSettled(window, path); });
}

void watchDialogs(const QString& path) {
    qApp->installEventFilter(new DialogWatcher(path, qApp));
}

} // namespace app
