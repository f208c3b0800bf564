#include "links/ui/ScreenManager.h"

#include "common/constant.h"
#include "common/ui/Dialogs.h"
#include "common/ui/Fonts.h"
#include "common/ui/Images.h"
#include "common/ui/ToolTip.h"
#include "links/ui/ScreenEditer.h"
#include "links/ui/ScreenTableModel.h"
#include "links/ui/TableHelpers.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 650;
constexpr int kHeight = 455;
constexpr int kRowHeight = 17;

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString imagePath(const QString& programDir, const QString& file) {
    return QDir(programDir).filePath(qs(constant::STR_IMAGES_DIR) + QLatin1Char('/') + file);
}

} // namespace

ScreenManager::ScreenManager(QWidget* parent, Dialogs& dialogs, QString programDir, int time)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), dialogs_(dialogs),
      programDir_(std::move(programDir)), intTipTime(time), runEditer_([](ScreenEditer& editer) { editer.exec(); }) {
    setObjectName("screenManager");
    setWindowTitle(QStringLiteral("链接筛选规则管理窗口"));
    setModal(true);
    setFixedSize(kWidth, kHeight);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        QDialog::move(area.x() + (area.width() - kWidth) / 2, area.y() + (area.height() - kHeight) / 2);
    }
    const QIcon icon(imagePath(programDir_, QStringLiteral("screen.ico")));
    if (!icon.isNull() && !icon.availableSizes().isEmpty()) setWindowIcon(icon);
    initUI();
    initDatas();
}

ScreenManager::~ScreenManager() = default;

// ---- construction ---------------------------------------------------------------------------

void ScreenManager::initUI() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 6);
    layout->setSpacing(4);
    initUI_Buttons();
    initUI_List();
    initUI_Bottom();
}

void ScreenManager::initUI_Buttons() {
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    struct ButtonInfo {
        const char* name;
        const char* caption;
        const char* image;
        void (ScreenManager::*action)();
    };
    const ButtonInfo infos[] = {
        {"ctrl_butAdd", "添加", "newS.png", &ScreenManager::onAddScreen},
        {"ctrl_butEdit", "修改", "edit.png", nullptr},
        {"ctrl_butDelete", "删除", "delete.png", &ScreenManager::deleteScreenInfo},
        {"ctrl_butTop", "置顶", "top.png", &ScreenManager::moveTopScreenInfo},
        {"ctrl_butUp", "上移", "up.png", &ScreenManager::moveUpScreenInfo},
        {"ctrl_butDown", "下移", "down.png", &ScreenManager::moveDownScreenInfo},
        {"ctrl_butBottom", "置底", "bottom.png", &ScreenManager::moveBottomScreenInfo},
    };
    for (const ButtonInfo& info : infos) {
        auto* button = new QPushButton(QString::fromUtf8(info.caption), this);
        button->setObjectName(info.name);
        button->setAutoDefault(false);
        publicMethods::loadImage(programDir_, QString::fromUtf8(info.image), button);
        if (info.action)
            connect(button, &QPushButton::clicked, this, info.action);
        else
            connect(button, &QPushButton::clicked, this, [this] { editScreenInfo(); });
        row->addWidget(button);
    }
    row->addStretch(1);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void ScreenManager::initUI_List() {
    ctrl_treeScreen = new QTableView(this);
    ctrl_treeScreen->setObjectName("ctrl_treeScreen");
    model_ = new ScreenTableModel(ctrl_treeScreen);
    ctrl_treeScreen->setModel(model_);
    publicMethods::setColumns(ctrl_treeScreen,
                              {QStringLiteral("筛选名称"), QStringLiteral("匹配表达式"), QStringLiteral("提取码匹配"),
                               QStringLiteral("解压密码匹配"), QStringLiteral("可忽略的域名"), QStringLiteral("说明")},
                              {90, 230, 80, 80, 150}, kRowHeight, 1);
    ctrl_treeScreen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ctrl_treeScreen->verticalScrollBar()->setFixedWidth(16);
    ctrl_treeScreen->viewport()->installEventFilter(this);
    ctrl_treeScreen->installEventFilter(this);
    publicMethods::attachCellTips(ctrl_treeScreen, this, [this] { return intTipTime; });
    static_cast<QVBoxLayout*>(layout())->addWidget(ctrl_treeScreen, 1);
}

void ScreenManager::initUI_Bottom() {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    const int width = publicMethods::charsWidth(fontMetrics(), 12) + 12;
    auto add = [&](const char* name, const QString& caption, auto action) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setAutoDefault(false);
        button->setFixedWidth(width);
        connect(button, &QPushButton::clicked, this, action);
        row->addWidget(button);
    };
    add("ctrl_butSort", QStringLiteral("更新排序"), [this] { sortScreen(); });
    add("ctrl_butClose", QStringLiteral("关闭窗口"), [this] { close(); });
    row->addStretch(1);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void ScreenManager::initDatas() {
    links::createScreenTable();
    std::string error;
    const std::optional<std::vector<links::ScreenRow>> rows = links::readScreenList(&error);
    if (!rows) {
        dialogs_.error(this, QStringLiteral("读取筛选信息"),
                       QStringLiteral("无法读取链接筛选规则：%1").arg(QString::fromStdString(error)));
        return;
    }
    for (const links::ScreenRow& row : *rows)
        insertScreen(row, row.id);
}

// ---- rows -----------------------------------------------------------------------------------

void ScreenManager::insertScreen(const links::ScreenRow& values, std::int64_t id) {
    links::ScreenRow row = values;
    row.id = id;
    model_->append(std::move(row));
    publicMethods::showInterlacedStyle(ctrl_treeScreen);
}

void ScreenManager::updateScreen(const links::ScreenRow& values, std::int64_t id) {
    if (const std::optional<int> position = model_->positionOf(id)) model_->setRow(*position, values);
}

void ScreenManager::onAddScreen() {
    openEditer(0);
}

void ScreenManager::editScreenInfo(std::optional<int> row) {
    if (!row || *row < 0 || *row >= model_->rowCount()) {
        const std::vector<size_t> selected = publicMethods::selectedRows(ctrl_treeScreen);
        if (selected.empty()) return;
        row = static_cast<int>(selected.front());
    }
    openEditer(model_->row(*row).id);
}

void ScreenManager::openEditer(std::int64_t id) {
    ScreenEditer editer(this, intTipTime, id);
    if (!editer.initDatas()) return;
    runEditer_(editer);
}

void ScreenManager::deleteScreenInfo() {
    const std::vector<size_t> selected = publicMethods::selectedRows(ctrl_treeScreen);
    if (selected.empty()) return;
    const Dialogs::Answer answer =
        dialogs_.askYesNoCancel(this, QStringLiteral("删除筛选信息"),
                                QStringLiteral("当前已选中%1条筛选信息，是否确定要删除？").arg(selected.size()));
    if (answer != Dialogs::Answer::Yes) return;
    // Only rules that are gone from the table leave the list.
    std::vector<size_t> deleted;
    for (size_t position : selected)
        if (links::deleteScreenInfo(model_->row(static_cast<int>(position)).id)) deleted.push_back(position);
    model_->removePositions(deleted);
    publicMethods::showInterlacedStyle(ctrl_treeScreen);
    if (deleted.size() != selected.size())
        dialogs_.error(
            this, QStringLiteral("删除筛选信息"),
            QStringLiteral("有%1条筛选信息删除失败，仍保留在列表中！").arg(selected.size() - deleted.size()));
}

void ScreenManager::move(int (*how)(QTableView*)) {
    how(ctrl_treeScreen);
    isSortRequired = true;
}

void ScreenManager::moveTopScreenInfo() {
    move(&publicMethods::moveTop);
}
void ScreenManager::moveUpScreenInfo() {
    move(&publicMethods::moveUp);
}
void ScreenManager::moveDownScreenInfo() {
    move(&publicMethods::moveDown);
}
void ScreenManager::moveBottomScreenInfo() {
    move(&publicMethods::moveBottom);
}

bool ScreenManager::sortScreen() {
    if (!links::sortScreens(model_->ids())) {
        dialogs_.error(this, QStringLiteral("筛选信息排序"), QStringLiteral("筛选信息排序保存失败！"));
        return false;
    }
    isSortRequired = false;
    return true;
}

// ---- closing --------------------------------------------------------------------------------

bool ScreenManager::close() {
    if (isSortRequired) {
        const Dialogs::Answer answer =
            dialogs_.askYesNoCancel(this, QStringLiteral("筛选信息排序"),
                                    QStringLiteral("筛选信息顺序已有改变，需要保存当前顺序吗？\n【是】 "
                                                   "排序后关闭窗口\n【否】不排序直接关闭窗口\n取消操作"));
        if (answer == Dialogs::Answer::Cancel) return false;
        // An order that could not be stored keeps the window open, so it is not lost unseen.
        if (answer == Dialogs::Answer::Yes && !sortScreen()) return false;
    }
    closing_ = true;
    QDialog::reject();
    closing_ = false;
    emit closed();
    return true;
}

void ScreenManager::reject() {
    // Escape closes the way the button does.
    close();
}

void ScreenManager::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    event->ignore();
    close();
}

bool ScreenManager::eventFilter(QObject* watched, QEvent* event) {
    // Delete does what the delete button does, question included.
    if (watched == ctrl_treeScreen && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        deleteScreenInfo();
        return true;
    }
    if (watched == ctrl_treeScreen->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        onDoubleItem(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ScreenManager::onDoubleItem(const QPoint& position) {
    const QModelIndex index = ctrl_treeScreen->indexAt(position);
    editScreenInfo(index.isValid() ? std::optional<int>(index.row()) : std::nullopt);
}
