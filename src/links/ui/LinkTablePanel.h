#pragma once
// The link table ctrl_treeDatas with its buttons: open, copy code, remove duplicates, delete,
// clear, the four moves, the exports, and the row editor on double click.

#include "links/LinkRecord.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

struct AppContext;
class LinkExport;
class LinkTableModel;
class QTableView;
class QToolButton;

class LinkTablePanel final : public QWidget {
    Q_OBJECT
public:
    /// Writes a text to the system clipboard; false when the write failed.
    using ClipboardWriter = std::function<bool(std::u32string_view)>;

    LinkTablePanel(AppContext& context, QWidget* parent = nullptr);
    ~LinkTablePanel() override;

    /// Number of rows in the table.
    int rowCount() const;
    /// Deletes every row (new task).
    void clearAll();
    /// The rows in table order (exports, auto-save).
    std::span<const links::LinkRecord> records() const;
    /// Appends the rows of one capture at the end.
    void appendRecords(std::vector<links::LinkRecord> rows);
    void setClipboardWriter(ClipboardWriter writer) { writeClipboard_ = std::move(writer); }

    QTableView* table() const { return ctrl_treeDatas; }
    LinkTableModel* model() const { return model_; }

    // The actions of the buttons and the table.
    /// The first selected row; with none, a status message and nothing.
    std::optional<links::LinkRecord> getTableDatas();
    /// Opens the selected row's link; gives its extraction code (nothing without a selection).
    std::optional<std::u32string> openUrl();
    void openAndCopy();
    void copyCode2Clipboard();
    void cleanRepeat();
    void deleteHyperlink();
    void cleanAllHyperlinks();
    void moveTopHyperlink();
    void moveUpHyperlink();
    void moveDownHyperlink();
    void moveBottomHyperlink();
    /// 序号 is the row position plus one, so there is nothing to rewrite: this repaints.
    void UpdateItemIndex();
    void onDoubleClick(const QModelIndex& index);
    void onSeletionAllItems();
    void onKeyboardRelease();
    /// Opens the row editor on `row` (modal).
    void hyperlinkEditor(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initUI();
    void initUI_Tips();
    QToolButton* addButton(const char* name, const QString& caption, std::function<void()> action);
    void status(const QString& text, bool cleare = true);
    void moveMessage(int moved, const QString& message);
    bool putOnClipboard(const std::u32string& code);

    AppContext& context_;
    LinkTableModel* model_ = nullptr;
    QTableView* ctrl_treeDatas = nullptr;
    std::unique_ptr<LinkExport> export_;
    ClipboardWriter writeClipboard_;
    QWidget* buttonRow_ = nullptr;
};
