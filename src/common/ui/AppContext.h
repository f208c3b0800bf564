#pragma once
// What every panel and dialog of the main window shares: the window's fields, the status line,
// the dialog seam and the capture commands. The main window owns all of it and hands panels a
// reference, so a panel never reaches into the window itself.

#include "common/StoredSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

class Dialogs;
class QWidget;

/// The fields of the main window that several subsystems read or write.
struct AppState {
    int intModel = 0;       // 0 link mode, 1 text mode: the index of the selected main tab
    int intScreenModel = 0; // 0 single rule, 1 composite
    bool isListening = false;
    int intTextCounter = 0;
    // What is kept between runs: loaded at start, written at close. Panels take their part in
    // applySettings() and hand it back in storeSettings(); the histories are most recent first.
    settings::StoredSettings stored;
    QList<int> listIds;          // rule ids in the order of the single-rule list; the last is 0 (custom rule)
    QStringList listScreenNames; // entries of ctrl_comScreen: rule names, then "【自定义规则】"

    /// The export encoding, for messages.
    QString code() const { return QString::fromStdString(stored.strCode); }
};

/// Writing to the main window's status line (emphasis markup, optional embedded button).
class StatusLine {
public:
    virtual ~StatusLine() = default;
    /// `embedded` is re-parented into the status line; `cleare` false appends to the message there.
    virtual void setStatusContent(const QString& text, QWidget* embedded = nullptr, bool cleare = true) = 0;
};

/// The main window's capture commands, for panels that write the clipboard themselves.
class CaptureControl {
public:
    virtual ~CaptureControl() = default;
    virtual void start(int info = 1) = 0;
    virtual void stop(int info = 1) = 0;
};

struct AppContext {
    AppState& state;
    StatusLine& status;
    Dialogs& dialogs;
    CaptureControl& capture;
    QString programDir; // the folder of the shipped files (images/); written files go to constant::dataFolder()
};
