#pragma once
// The link-rule manager "链接筛选规则管理窗口": the list of rules in the order every rule list of
// the program shows them, with add, edit, delete, the four moves and saving the order. It writes
// the `screen` table directly. Open it with exec(): it is modal and returns when closed; it emits
// closed() once it has closed, so the main window rebuilds its composite panel.

#include "links/ScreenStore.h"

#include <QDialog>

#include <functional>
#include <optional>

class Dialogs;
class QPushButton;
class QTableView;
class ScreenEditer;
class ScreenTableModel;

class ScreenManager final : public QDialog {
    Q_OBJECT
public:
    /// Over the main window `parent`, answering its questions through `dialogs`, with the images
    /// of `programDir` and the tooltip time `time` (seconds) handed on to the editor. Creates the
    /// `screen` table when missing and lists the rules.
    ScreenManager(QWidget* parent, Dialogs& dialogs, QString programDir, int time = 8);
    ~ScreenManager() override;

    /// Appends a row for the rule `id` with these values.
    void insertScreen(const links::ScreenRow& values, std::int64_t id);
    /// Sets the shown values of the listed rule `id`.
    void updateScreen(const links::ScreenRow& values, std::int64_t id);

    void onAddScreen();
    /// Edits the rule at `row`, or else the first selected one; nothing without either.
    void editScreenInfo(std::optional<int> row = std::nullopt);
    void deleteScreenInfo();
    void moveTopScreenInfo();
    void moveUpScreenInfo();
    void moveDownScreenInfo();
    void moveBottomScreenInfo();
    /// Stores the list's order as `sort` 1, 2, 3 …; false (after an error box) when it failed.
    bool sortScreen();
    /// "关闭窗口" and the close button: asks about a changed order first; false when cancelled.
    bool close();

    bool sortRequired() const { return isSortRequired; }
    void setSortRequired(bool required) { isSortRequired = required; }
    Dialogs& dialogs() const { return dialogs_; }

    /// How an editor is shown; exec() unless a test drives it instead.
    using EditerRunner = std::function<void(ScreenEditer&)>;
    void setEditerRunner(EditerRunner runner) { runEditer_ = std::move(runner); }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initUI();
    void initUI_Buttons();
    void initUI_List();
    void initUI_Bottom();
    void initDatas();
    void openEditer(std::int64_t id);
    /// The list's double click: the row under the pointer, or else the first selected row.
    void onDoubleItem(const QPoint& position);
    void move(int (*how)(QTableView*));

    Dialogs& dialogs_;
    QString programDir_;
    int intTipTime;
    bool isSortRequired = false;
    bool closing_ = false;
    EditerRunner runEditer_;

    QTableView* ctrl_treeScreen = nullptr;
    ScreenTableModel* model_ = nullptr;
};
