#pragma once
// Lets queued work reach the widgets in a test: runs the event loop for about `ms` milliseconds,
// so a poller's hand-over or a timer has time to arrive.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace testing_ui {

inline void settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

} // namespace testing_ui
