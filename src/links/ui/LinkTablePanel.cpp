#include "links/ui/LinkTablePanel.h"

#include "common/constant.h"
#include "common/ui/AppContext.h"
#include "common/ui/Dialogs.h"
#include "common/ui/SystemOpen.h"
#include "common/ui/ToolTip.h"
#include "common/ui/Ucs4.h"
#include "links/LinkTableOps.h"
#include "links/ui/HyperlinkEditor.h"
#include "links/ui/LinkExport.h"
#include "links/ui/LinkTableModel.h"
#include "links/ui/TableHelpers.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using publicMethods::fromU32;

namespace {

QString qs8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFrame* verticalSeparator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

const QString kSelectFirst = QStringLiteral("请选择链接后再进行操作！");

} // namespace

LinkTablePanel::LinkTablePanel(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context), export_(std::make_unique<LinkExport>(context, this)) {
    setObjectName("linkTablePanel");
    initUI();
    initUI_Tips();
}

LinkTablePanel::~LinkTablePanel() = default;

QToolButton* LinkTablePanel::addButton(const char* name, const QString& caption, std::function<void()> action) {
    auto* button = new QToolButton(buttonRow_);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, this, [action = std::move(action)] { action(); });
    buttonRow_->layout()->addWidget(button);
    return button;
}

void LinkTablePanel::initUI() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QGroupBox(QStringLiteral("捕获内容"), this);
    frame->setObjectName("captureFrame");
    outer->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(3, 2, 3, 3);
    layout->setSpacing(2);

    buttonRow_ = new QWidget(frame);
    auto* row = new QHBoxLayout(buttonRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    layout->addWidget(buttonRow_);
    addButton("ctrl_butOpen", QStringLiteral("打开"), [this] { openAndCopy(); });
    addButton("ctrl_butCopy", QStringLiteral("复制"), [this] { copyCode2Clipboard(); });
    addButton("ctrl_butOpen2", QStringLiteral("打开"), [this] { openUrl(); });
    row->addWidget(verticalSeparator(buttonRow_));
    addButton("ctrl_butDelRep", QStringLiteral("删重"), [this] { cleanRepeat(); });
    addButton("ctrl_butDelete", QStringLiteral("删除"), [this] { deleteHyperlink(); });
    addButton("ctrl_butCleanLink", QStringLiteral("清空"), [this] { cleanAllHyperlinks(); });
    addButton("ctrl_butTop", QStringLiteral("置顶"), [this] { moveTopHyperlink(); });
    addButton("ctrl_butUp", QStringLiteral("上移"), [this] { moveUpHyperlink(); });
    addButton("ctrl_butDown", QStringLiteral("下移"), [this] { moveDownHyperlink(); });
    addButton("ctrl_butBottom", QStringLiteral("置底"), [this] { moveBottomHyperlink(); });
    row->addWidget(verticalSeparator(buttonRow_));
    addButton("ctrl_butText", QStringLiteral("文本"), [this] { export_->export2Text(records()); });
    addButton("ctrl_butExcel", QStringLiteral("excel"), [this] { export_->export2Excel(records()); });
    addButton("ctrl_butHtml", QStringLiteral("HTML"), [this] { export_->export2HTML(records()); });
    row->addStretch(1);

    model_ = new LinkTableModel(this);
    ctrl_treeDatas = new QTableView(frame);
    ctrl_treeDatas->setObjectName("ctrl_treeDatas");
    ctrl_treeDatas->setModel(model_);
    publicMethods::setColumns(ctrl_treeDatas, model_->columnNames(), {30, 300, 40, 180, 80}, 18);
    ctrl_treeDatas->horizontalHeader()->setStretchLastSection(true);
    ctrl_treeDatas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ctrl_treeDatas->verticalScrollBar()->setFixedWidth(16);
    ctrl_treeDatas->installEventFilter(this);
    AppState& state = context_.state;
    publicMethods::attachCellTips(ctrl_treeDatas, this, [&state] { return state.stored.intTipTime; });
    connect(ctrl_treeDatas, &QTableView::doubleClicked, this, &LinkTablePanel::onDoubleClick);
    layout->addWidget(ctrl_treeDatas, 1);
}

void LinkTablePanel::initUI_Tips() {
    struct Tip {
        const char* name;
        const char* text;
    };
    static const Tip tips[] = {
        {"ctrl_butOpen",
         "在浏览器@1打开@1当前选中的链接\n同时@1复制@1当前选中链接的@1提取码@1\n注意本操作会@1中止@1剪切板的@2监听@2"},
        {"ctrl_butCopy", "@1复制@1当前选中链接的@1提取码@1"},
        {"ctrl_butOpen2", "在浏览器@1打开@1当前选中的链接"},
        {"ctrl_butDelRep", "@1删除@1捕获到的@1重复@1链接\n将保留捕获信息最多的记录"},
        {"ctrl_butDelete", "@1删除@1当前选中的链接"},
        {"ctrl_butCleanLink", "@1清空@1当前列表中的所有链接"},
        {"ctrl_butTop", "当前选中的链接移到@2最前面@2"},
        {"ctrl_butUp", "当前选中的链接@2向上移@2"},
        {"ctrl_butDown", "当前选中的链接@2向下移@2"},
        {"ctrl_butBottom", "当前选中的链接移到@2最后面@2"},
        {"ctrl_butText", "将捕获到的链接@1导出@1到@2文本文件@2中"},
        {"ctrl_butExcel", "将捕获到的链接@1导出@1到@2Excel文件@2中"},
        {"ctrl_butHtml", "将捕获到的链接以@2网页@2方式@1导出@1"},
    };
    AppState& state = context_.state;
    for (const Tip& tip : tips) {
        if (auto* control = findChild<QWidget*>(QString::fromLatin1(tip.name)))
            publicMethods::createToolTip(control, QString::fromUtf8(tip.text), this,
                                         [&state] { return state.stored.intTipTime; });
    }
}

// ---- rows ---------------------------------------------------------------------------------------

int LinkTablePanel::rowCount() const {
    return model_->rowCount();
}

void LinkTablePanel::clearAll() {
    publicMethods::deleteTableItem(ctrl_treeDatas, 1);
    publicMethods::showInterlacedStyle(ctrl_treeDatas);
}

std::span<const links::LinkRecord> LinkTablePanel::records() const {
    return model_->records();
}

void LinkTablePanel::appendRecords(std::vector<links::LinkRecord> rows) {
    model_->append(std::move(rows));
}

void LinkTablePanel::UpdateItemIndex() {
    if (rowCount() > 0) ctrl_treeDatas->viewport()->update();
}

void LinkTablePanel::status(const QString& text, bool cleare) {
    context_.status.setStatusContent(text, nullptr, cleare);
}

// ---- actions ------------------------------------------------------------------------------------

std::optional<links::LinkRecord> LinkTablePanel::getTableDatas() {
    const std::vector<size_t> rows = publicMethods::selectedRows(ctrl_treeDatas);
    if (rows.empty()) {
        status(kSelectFirst);
        return std::nullopt;
    }
    return model_->record(static_cast<int>(rows.front()));
}

std::optional<std::u32string> LinkTablePanel::openUrl() {
    const auto row = getTableDatas();
    if (!row) return std::nullopt;
    const QString link = fromU32(row->link);
    if (publicMethods::openWebPage(link))
        status(QStringLiteral("已在浏览器中打开“@1%1@1”网址。").arg(link));
    else
        status(qs8(constant::STR_OPEN_WEB_REFUSED).replace(QStringLiteral("{}"), link));
    return row->code;
}

bool LinkTablePanel::putOnClipboard(const std::u32string& code) {
    return writeClipboard_ && writeClipboard_(code);
}

void LinkTablePanel::openAndCopy() {
    const auto code = openUrl();
    if (!code) return;
    context_.capture.stop();
    if (putOnClipboard(*code))
        status(QStringLiteral("同时将提取码：“@2%1@2”复制到剪切板中。").arg(fromU32(*code)), false);
    else
        status(QStringLiteral("但@1无法写入剪切板@1，提取码“@2%1@2”未复制。").arg(fromU32(*code)), false);
}

void LinkTablePanel::copyCode2Clipboard() {
    const auto row = getTableDatas();
    if (!row) return;
    const bool listening = context_.state.isListening;
    // A quiet stop and restart: the poller must not capture the program's own write.
    if (listening) context_.capture.stop(0);
    const bool ok = putOnClipboard(row->code);
    if (listening) context_.capture.start(0);
    if (ok)
        status(QStringLiteral("已将提取码：“@2%1@2”复制到剪切板中。").arg(fromU32(row->code)));
    else
        status(QStringLiteral("@1无法写入剪切板@1，提取码“@2%1@2”未复制，请稍后再试。").arg(fromU32(row->code)));
}

void LinkTablePanel::cleanRepeat() {
    if (rowCount() == 0) return;
    const std::vector<links::LinkRecord> rows(records().begin(), records().end());
    const links::Deduplication result = links::removeDuplicates(rows);
    for (const auto& [row, record] : result.changed)
        model_->setRecord(static_cast<int>(row), record);
    const int deleted = model_->removePositions(result.removed);
    if (deleted > 0)
        status(QStringLiteral("已经删除@1 %1 @1个重复的链接！").arg(deleted));
    else
        status(QStringLiteral("未发现存在重复的链接！"));
    publicMethods::showInterlacedStyle(ctrl_treeDatas);
    UpdateItemIndex();
}

void LinkTablePanel::deleteHyperlink() {
    const std::vector<size_t> rows = publicMethods::selectedRows(ctrl_treeDatas);
    if (rows.empty()) {
        status(QStringLiteral("请选择要删除的链接！"));
        return;
    }
    if (!context_.dialogs.askYesNo(this, QStringLiteral("删除链接"),
                                   QStringLiteral("是否确定要删除选中的链接？\n当前已选中%1条链接！").arg(rows.size())))
        return;
    const int deleted = publicMethods::deleteTableItem(ctrl_treeDatas, 0);
    status(QStringLiteral("已成功删除@1%1@1条捕获到的链接信息！").arg(deleted));
    UpdateItemIndex();
}

void LinkTablePanel::cleanAllHyperlinks() {
    if (!context_.dialogs.askYesNo(this, QStringLiteral("清空链接"), QStringLiteral("是否确定要清空所有链接？")))
        return;
    const int deleted = publicMethods::deleteTableItem(ctrl_treeDatas, 1);
    status(QStringLiteral("已成功清空@1%1@1条捕获到的链接信息！").arg(deleted));
}

void LinkTablePanel::moveMessage(int moved, const QString& message) {
    UpdateItemIndex();
    status(message.arg(moved));
}

void LinkTablePanel::moveTopHyperlink() {
    moveMessage(publicMethods::moveTop(ctrl_treeDatas), QStringLiteral("已成功将@2%1@2个链接置顶！"));
}
void LinkTablePanel::moveUpHyperlink() {
    moveMessage(publicMethods::moveUp(ctrl_treeDatas), QStringLiteral("已成功将@2%1@2个链接上移一格！"));
}
void LinkTablePanel::moveDownHyperlink() {
    moveMessage(publicMethods::moveDown(ctrl_treeDatas), QStringLiteral("已成功将@2%1@2个链接下移一格！"));
}
void LinkTablePanel::moveBottomHyperlink() {
    moveMessage(publicMethods::moveBottom(ctrl_treeDatas), QStringLiteral("已成功将@2%1@2个链接置底！"));
}

// ---- table events and the row editor ------------------------------------------------------------

void LinkTablePanel::onDoubleClick(const QModelIndex& index) {
    if (index.isValid()) hyperlinkEditor(index.row());
}

void LinkTablePanel::onSeletionAllItems() {
    ctrl_treeDatas->selectAll();
}

void LinkTablePanel::onKeyboardRelease() {
    if (ctrl_treeDatas->selectionModel()->hasSelection()) ctrl_treeDatas->clearSelection();
}

bool LinkTablePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ctrl_treeDatas) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_A && (key->modifiers() & Qt::ControlModifier)) {
                onSeletionAllItems();
                return true;
            }
            // Delete does what the delete button does, question included.
            if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
                deleteHyperlink();
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && !key->isAutoRepeat()) onKeyboardRelease();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LinkTablePanel::hyperlinkEditor(int row) {
    if (row < 0 || row >= rowCount()) return;
    // Captures that arrive while the editor is open append rows; the edit still lands on its row.
    const QPersistentModelIndex target(model_->index(row, 0));
    HyperlinkEditor editor(window(), context_.dialogs, model_->record(row), [this, target](links::LinkRecord edited) {
        if (!target.isValid()) return;
        model_->setRecord(target.row(), std::move(edited));
        status(QStringLiteral("链接信息已修改！"));
    });
    editor.exec();
}
