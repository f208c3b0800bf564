#include "links/ui/ScreenEditer.h"

#include "common/constant.h"
#include "common/ui/Dialogs.h"
#include "common/ui/Fonts.h"
#include "common/ui/ToolTip.h"
#include "common/ui/Ucs4.h"
#include "links/ui/ScreenManager.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

using publicMethods::fromU32;
using publicMethods::toU32;

namespace {

constexpr int kWidth = 350;
constexpr int kHeight = 250;

QString fromU32(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

template <size_t N> QStringList entries(const std::array<std::string_view, N>& list) {
    QStringList out;
    for (std::string_view entry : list)
        out << fromU32(entry);
    return out;
}

QComboBox* readOnlyList(QWidget* parent, const char* name, const QStringList& items, int chars) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItems(items);
    if (chars > 0) list->setFixedWidth(publicMethods::charsWidth(list->fontMetrics(), chars) + 26);
    return list;
}

QComboBox* keywordList(QWidget* parent, const char* name) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(true);
    // Typed text is the value; it never turns into another suggestion.
    list->setInsertPolicy(QComboBox::NoInsert);
    return list;
}

/// Shows `first` and offers it followed by the suggestions.
void fillKeywords(QComboBox* list, const QString& first, const QStringList& suggestions) {
    list->clear();
    list->addItem(first);
    list->addItems(suggestions);
    list->setCurrentIndex(0);
    list->setEditText(first);
}

} // namespace

ScreenEditer::ScreenEditer(ScreenManager* parent, int time, std::int64_t id)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), parent_(parent), screenId_(id),
      intTipTime(time) {
    setObjectName("screenEditer");
    setModal(true);
    initUI();
    initUI_Tips();
    // The nominal size, grown only when the fonts of this system need more room.
    setFixedSize(std::max(kWidth, sizeHint().width()), std::max(kHeight, sizeHint().height()));
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - kWidth) / 2, area.y() + (area.height() - kHeight) / 2);
    }
}

void ScreenEditer::initUI() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    int line = 0;
    auto label = [&](const QString& text) { grid->addWidget(new QLabel(text, this), line, 0); };
    auto entry = [&](QLineEdit*& edit, const char* name, const QString& caption) {
        label(caption);
        edit = new QLineEdit(this);
        edit->setObjectName(name);
        grid->addWidget(edit, line++, 1);
    };
    entry(str_textName, "str_textName", QStringLiteral("链接筛选名称"));
    entry(ctrl_textDomain, "ctrl_textDomain", QStringLiteral("允许忽略的域名"));
    entry(ctrl_textExpression, "ctrl_textExpression", QStringLiteral("筛选表达式"));
    ctrl_textDomain->installEventFilter(this);

    const QStringList locats = entries(constant::LIST_STR_COMBOBOX_LOCAT);
    auto keywords = [&](QComboBox*& keys, const char* keysName, QComboBox*& locat, const char* locatName,
                        const QString& caption) {
        label(caption);
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        keys = keywordList(this, keysName);
        row->addWidget(keys, 1);
        row->addWidget(new QLabel(QStringLiteral("位置"), this));
        locat = readOnlyList(this, locatName, locats, 10);
        row->addWidget(locat);
        grid->addLayout(row, line++, 1);
    };
    keywords(ctrl_comExtractionCode, "ctrl_comExtractionCode", ctrl_comLocatCode, "ctrl_comLocatCode",
             QStringLiteral("匹配提取码"));
    keywords(ctrl_comPassword, "ctrl_comPassword", ctrl_comLocatWord, "ctrl_comLocatWord",
             QStringLiteral("匹配解压密码"));

    label(QStringLiteral("备注提取方式"));
    ctrl_comRemarks = readOnlyList(this, "ctrl_comRemarks", entries(constant::LIST_STR_COMBOBOX_REMARKS), 0);
    grid->addWidget(ctrl_comRemarks, line++, 1);

    grid->addWidget(new QLabel(QStringLiteral("说明"), this), line, 0, Qt::AlignTop);
    ctrl_textNote = new QPlainTextEdit(this);
    ctrl_textNote->setObjectName("ctrl_textNote");
    ctrl_textNote->setTabChangesFocus(true);
    // Three lines as the area lays out Chinese text: the fallback font of those glyphs can be taller
    // than the widget's own font says.
    QTextDocument sample;
    sample.setDefaultFont(ctrl_textNote->font());
    sample.setDocumentMargin(ctrl_textNote->document()->documentMargin());
    sample.setPlainText(QStringLiteral("说明\n说明\n说明"));
    // The plain-text area counts its margin once more, and a pixel, before it takes three lines
    // as shown; without that room it offers a scroll bar for a note of three lines.
    const int margin = static_cast<int>(std::ceil(ctrl_textNote->document()->documentMargin()));
    ctrl_textNote->setFixedHeight(static_cast<int>(std::ceil(sample.size().height())) + margin + 1 +
                                  2 * ctrl_textNote->frameWidth());
    grid->addWidget(ctrl_textNote, line++, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const int width = publicMethods::charsWidth(fontMetrics(), 8) + 12;
    auto button = [&](QPushButton*& b, const char* name, const QString& caption) {
        b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setFixedWidth(width);
        b->setAutoDefault(false);
        // A click must not take the focus: leaving the domain entry that way would run its check
        // on the way to " 取 消 " as well.
        b->setFocusPolicy(Qt::TabFocus);
        buttons->addWidget(b);
    };
    button(ctrl_butOK, "ctrl_butOK", QStringLiteral(" 确 定 "));
    buttons->addSpacing(10);
    button(ctrl_butCancel, "ctrl_butCancel", QStringLiteral(" 取 消 "));
    buttons->addStretch(1);
    grid->addLayout(buttons, line++, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    connect(ctrl_butOK, &QPushButton::clicked, this, &ScreenEditer::OK);
    connect(ctrl_butCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ScreenEditer::initUI_Tips() {
    createToolTip(str_textName, QStringLiteral("筛选链接的名称\n不建议超过12个汉字"));
    createToolTip(
        ctrl_textDomain,
        QStringLiteral("捕获中的链接允许省略域名\n用此域名来@2补充@2不完整的@2链接@2\n或不允许省略域名此外设@1空@1"));
    createToolTip(ctrl_textExpression,
                  QStringLiteral("筛选的@1主要@1设定，参考@2正则表达@2格式\n可用 @1*@1 "
                                 "号匹配任意多个链接中的合法字符\n建议先查看工具中预设筛选模式的格式"));
    createToolTip(
        ctrl_comExtractionCode,
        QStringLiteral("从数据中辨别@2提取码@2的@1关键字@1设定\n主要针对一些网盘链接用，无提取码的可置@2空@2\n多"
                       "组关键字的用 @1|@1 并列：@2xxx|xxx|xxx@2"));
    createToolTip(ctrl_comLocatCode, QStringLiteral("设定@2提取码@2的位置\n批量捕获时可避免提取码与链接不对应"));
    createToolTip(
        ctrl_comPassword,
        QStringLiteral("从数据中辨别@2解压密码@2的@1关键字@1设定\n捕获无密码的资源时可置@2空@2\n多组关键字的用 "
                       "@1|@1 并列：@2xxx|xxx|xxx@2"));
    createToolTip(ctrl_comRemarks, QStringLiteral("捕获时自动提取相应信息作为@2链接备注@2"));
    createToolTip(ctrl_textNote,
                  QStringLiteral("链接筛选的简单说明，建议写一些注意事项\n内容不宜太多，否则可能导致界面凌乱"));
}

void ScreenEditer::createToolTip(QWidget* control, const QString& text) {
    publicMethods::createToolTip(control, text, this, intTipTime);
}

void ScreenEditer::error(const QString& title, const QString& text) {
    parent_->dialogs().error(this, title, text);
}

bool ScreenEditer::initDatas() {
    const QStringList codes = entries(constant::LIST_STR_COMBOBOX_EXTRACTION_CODE);
    const QStringList passwords = entries(constant::LIST_STR_COMBOBOX_PASSWORD);
    if (screenId_ == 0) {
        setWindowTitle(QStringLiteral("添加链接筛选规则"));
        ctrl_comExtractionCode->addItems(codes);
        ctrl_comPassword->addItems(passwords);
        ctrl_comExtractionCode->setCurrentIndex(0);
        ctrl_comPassword->setCurrentIndex(0);
        ctrl_comLocatCode->setCurrentIndex(0);
        ctrl_comLocatWord->setCurrentIndex(0);
        ctrl_comRemarks->setCurrentIndex(0);
        return true;
    }
    setWindowTitle(QStringLiteral("编辑链接筛选规则"));
    std::string reason;
    const std::optional<links::ScreenInfo> info = links::readScreenInfo(screenId_, &reason);
    if (!info) {
        error(QStringLiteral("编辑链接筛选规则"),
              reason.empty() ? QStringLiteral("未找到该筛选信息，可能已被删除！")
                             : QStringLiteral("无法读取该筛选信息：%1").arg(QString::fromStdString(reason)));
        return false;
    }
    str_textName->setText(fromU32(info->name));
    ctrl_textExpression->setText(fromU32(info->expression));
    ctrl_textDomain->setText(fromU32(info->domain));
    ctrl_comLocatCode->setCurrentIndex(info->excLocat);
    ctrl_comLocatWord->setCurrentIndex(info->pwLocat);
    ctrl_comRemarks->setCurrentIndex(info->remarks);
    ctrl_textNote->setPlainText(fromU32(info->note));
    fillKeywords(ctrl_comExtractionCode, fromU32(info->extraction), codes);
    fillKeywords(ctrl_comPassword, fromU32(info->password), passwords);
    // A loaded value is read from its start, not scrolled to its end.
    for (QLineEdit* edit : {str_textName, ctrl_textExpression, ctrl_textDomain, ctrl_comExtractionCode->lineEdit(),
                            ctrl_comPassword->lineEdit()})
        edit->setCursorPosition(0);
    return true;
}

links::ScreenInfo ScreenEditer::currentInfo() const {
    links::ScreenInfo info;
    info.name = toU32(str_textName->text());
    info.expression = toU32(ctrl_textExpression->text());
    info.extraction = toU32(ctrl_comExtractionCode->currentText());
    info.password = toU32(ctrl_comPassword->currentText());
    info.excLocat = std::max(0, ctrl_comLocatCode->currentIndex());
    info.pwLocat = std::max(0, ctrl_comLocatWord->currentIndex());
    info.domain = toU32(ctrl_textDomain->text());
    info.remarks = std::max(0, ctrl_comRemarks->currentIndex());
    info.note = toU32(ctrl_textNote->toPlainText());
    if (!info.note.empty() && info.note.back() == U'\n') info.note.pop_back();
    return info;
}

bool ScreenEditer::onCheckDomain() {
    if (links::isDomainAccepted(toU32(ctrl_textDomain->text()))) return true;
    error(QStringLiteral("域名填写"), QStringLiteral("域名填写格式不正确！\n例：https://xxx.xxx.xxx"));
    return false;
}

void ScreenEditer::OK() {
    const links::ScreenInfo info = currentInfo();
    switch (links::checkScreenInfo(info)) {
    case links::ScreenCheck::Name:
        error(QStringLiteral("筛选名称"), QStringLiteral("请指定正确的筛选名称"));
        return;
    case links::ScreenCheck::Expression:
        error(QStringLiteral("筛选表达式"),
              QStringLiteral("筛选表达式编写出错，尽量不要使用【\\、(、)、[、]】等字符！"));
        return;
    case links::ScreenCheck::Domain:
        onCheckDomain();
        return;
    case links::ScreenCheck::Ok:
        break;
    }
    const links::ScreenRow row{0, info.name, info.expression, info.extraction, info.password, info.domain, info.note};
    if (screenId_ == 0) {
        const std::optional<std::int64_t> id = links::insertScreenInfo(info);
        if (!id) {
            error(QStringLiteral("添加筛选信息"), QStringLiteral("筛选信息保存失败，该规则未被保存！"));
            return;
        }
        parent_->insertScreen(row, *id);
        parent_->setSortRequired(true);
    } else {
        if (!links::updateScreenInfo(screenId_, info)) {
            error(QStringLiteral("修改筛选信息"), QStringLiteral("筛选信息修改失败！"));
            return;
        }
        parent_->updateScreen(row, screenId_);
    }
    accept();
}

bool ScreenEditer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ctrl_textDomain && event->type() == QEvent::FocusOut) {
        // Only the user moving on counts; another window taking the focus (an error box among
        // them) does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) onCheckDomain();
    }
    return QDialog::eventFilter(watched, event);
}
