#pragma once
// One running program per data folder: two of them would each rewrite record.xlsx and record.txt
// from their own collection. The first start holds a lock file in the folder and listens on a
// local socket named after it; a later start finds the lock held, asks the first to show its
// window, and ends. A lock left by a program that crashed is taken over.

#include <QLockFile>
#include <QLocalServer>
#include <QObject>
#include <QString>

class SingleInstance final : public QObject {
    Q_OBJECT
public:
    /// `folder`: the data folder, where system.db lives.
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    /// True when this is the one program on the folder (also when the folder cannot hold a lock at
    /// all: the user is not kept from working). False when another one runs there; it has then
    /// been asked to show its window.
    bool acquire();

signals:
    /// Another start on the same folder asked this program to show its window.
    void activationRequested();

private:
    void askRunningToShow();

    QString socketName_;
    QLockFile lock_;
    QLocalServer server_;
};
