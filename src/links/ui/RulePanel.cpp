#include "links/ui/RulePanel.h"

#include "common/Utf.h"
#include "common/constant.h"
#include "common/ui/AppContext.h"
#include "common/ui/Fonts.h"
#include "common/ui/ToolTip.h"
#include "common/ui/Ucs4.h"
#include "links/CompositeLayout.h"
#include "links/Patterns.h"
#include "links/RuleStore.h"
#include "store/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

using publicMethods::fromU32;
using publicMethods::toU32;

namespace {

QString qs8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const QString kCustomNote = QStringLiteral("表达式中输入的“*”号表示匹配链接中任何多个字符，其他字符则按正则格式要求！\n"
                                           " * 会替换为正则的“[^\\s]+”");
const QString kMissingNote = QStringLiteral("该筛选规则已不存在（可能已在筛选管理中删除）。\n"
                                            "当前各项设置仍可修改，捕获时按当前设置进行。");

QComboBox* fixedList(QWidget* parent, const char* name, int chars) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(false);
    list->setMinimumContentsLength(chars);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return list;
}

QLineEdit* entry(QWidget* parent, const char* name, int chars) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumWidth(publicMethods::charsWidth(QFontMetrics(edit->font()), chars));
    return edit;
}

template <size_t N> void fillList(QComboBox* list, const std::array<std::string_view, N>& entries) {
    for (std::string_view e : entries)
        list->addItem(qs8(e));
    list->setCurrentIndex(0);
}

} // namespace

RulePanel::RulePanel(AppContext& context, QWidget* parent) : QWidget(parent), context_(context) {
    setObjectName("rulePanel");
    initUI();
    initUI_Tips();
}

void RulePanel::initUI() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ctrl_multiScreen = new QTabWidget(this);
    ctrl_multiScreen->setObjectName("ctrl_multiScreen");
    ctrl_multiScreen->setTabPosition(QTabWidget::North);
    ctrl_multiScreen->addTab(initUI_Single(), QStringLiteral(" 单一筛选 "));
    ctrl_multiScreen->addTab(initUI_Multiple(), QStringLiteral(" 复合筛选 "));
    // The note never makes the pane taller than its rows of fields: a long note is cut, not the table.
    const int fields = ctrl_multiScreen->widget(0)->sizeHint().height();
    ctrl_multiScreen->setFixedHeight(std::max(95, ctrl_multiScreen->tabBar()->sizeHint().height() + fields + 6));
    layout->addWidget(ctrl_multiScreen);
    connect(ctrl_multiScreen, &QTabWidget::currentChanged, this, &RulePanel::onChangedScreenModel);
}

QWidget* RulePanel::initUI_Single() {
    auto* page = new QWidget;
    page->setObjectName("singleScreen");
    auto* bands = new QVBoxLayout(page);
    bands->setContentsMargins(3, 2, 3, 2);
    bands->setSpacing(2);

    auto* upper = new QHBoxLayout;
    auto* rows = new QVBoxLayout;
    auto* first = new QHBoxLayout;
    first->addWidget(new QLabel(QStringLiteral("链接筛选"), page));
    ctrl_comScreen = fixedList(page, "ctrl_comScreen", 12);
    first->addWidget(ctrl_comScreen);
    first->addWidget(new QLabel(QStringLiteral("表达式"), page));
    ctrl_textExpression = entry(page, "ctrl_textExpression", 33);
    first->addWidget(ctrl_textExpression, 1);
    rows->addLayout(first);
    auto* second = new QHBoxLayout;
    second->addWidget(new QLabel(QStringLiteral("域名省略"), page));
    ctrl_textDomain = entry(page, "ctrl_textDomain", 30);
    second->addWidget(ctrl_textDomain, 1);
    second->addWidget(new QLabel(QStringLiteral("备注提取方式"), page));
    ctrl_comRemarks = fixedList(page, "ctrl_comRemarks", 10);
    fillList(ctrl_comRemarks, constant::LIST_STR_COMBOBOX_REMARKS);
    second->addWidget(ctrl_comRemarks);
    rows->addLayout(second);
    upper->addLayout(rows);

    ctrl_labelNote = new QLabel(QStringLiteral("说明"), page);
    ctrl_labelNote->setObjectName("ctrl_labelNote");
    // Green through the palette: a style sheet would reset the contents margins set below.
    QPalette notePalette = ctrl_labelNote->palette();
    notePalette.setColor(QPalette::WindowText, QColor(Qt::darkGreen));
    ctrl_labelNote->setPalette(notePalette);
    ctrl_labelNote->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    ctrl_labelNote->setWordWrap(true);
    ctrl_labelNote->setMinimumWidth(120);
    ctrl_labelNote->setMaximumWidth(214);
    ctrl_labelNote->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    QFont noteFont = ctrl_labelNote->font();
    noteFont.setPointSize(10);
    ctrl_labelNote->setFont(noteFont);
    ctrl_labelNote->setTextFormat(Qt::RichText);
    // Four lines at the pitch showNote gives need 55 of the 56 rows inside a one-pixel raised
    // edge, with the first line drawn a pixel higher than it falls (a negative margin counts
    // only when the widget does not also keep a safe area).
    ctrl_labelNote->setFrameStyle(QFrame::Panel | QFrame::Raised);
    ctrl_labelNote->setLineWidth(1);
    ctrl_labelNote->setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);
    ctrl_labelNote->setContentsMargins(1, -1, 0, 0);
    ctrl_labelNote->installEventFilter(this);
    upper->addWidget(ctrl_labelNote, 1);
    bands->addLayout(upper);

    auto* lower = new QHBoxLayout;
    lower->addWidget(new QLabel(QStringLiteral("提取码"), page));
    ctrl_textExtractionCode = entry(page, "ctrl_textExtractionCode", 25);
    lower->addWidget(ctrl_textExtractionCode, 1);
    lower->addWidget(new QLabel(QStringLiteral("位置"), page));
    ctrl_comLocatCode = fixedList(page, "ctrl_comLocatCode", 6);
    fillList(ctrl_comLocatCode, constant::LIST_STR_COMBOBOX_LOCAT);
    lower->addWidget(ctrl_comLocatCode);
    auto* separator = new QFrame(page);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    lower->addWidget(separator);
    lower->addWidget(new QLabel(QStringLiteral("解压密码"), page));
    ctrl_textPassword = entry(page, "ctrl_textPassword", 25);
    lower->addWidget(ctrl_textPassword, 1);
    lower->addWidget(new QLabel(QStringLiteral("位置"), page));
    ctrl_comLocatWord = fixedList(page, "ctrl_comLocatWord", 6);
    fillList(ctrl_comLocatWord, constant::LIST_STR_COMBOBOX_LOCAT);
    lower->addWidget(ctrl_comLocatWord);
    bands->addLayout(lower);

    ctrl_comScreen->addItem(qs8(constant::STR_CUSTOM_SCREEN));
    connect(ctrl_comScreen, &QComboBox::activated, this, [this](int) { onChangeScreen(); });
    for (QLineEdit* e : {ctrl_textExpression, ctrl_textDomain, ctrl_textExtractionCode, ctrl_textPassword})
        e->installEventFilter(this);
    return page;
}

QWidget* RulePanel::initUI_Multiple() {
    auto* page = new QWidget;
    page->setObjectName("multipleScreen");
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    ctrl_textMultipleScreen = new QScrollArea(page);
    ctrl_textMultipleScreen->setObjectName("ctrl_textMultipleScreen");
    ctrl_textMultipleScreen->setWidgetResizable(true);
    ctrl_textMultipleScreen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ctrl_textMultipleScreen->verticalScrollBar()->setFixedWidth(16);
    ctrl_textMultipleScreen->setBackgroundRole(QPalette::Button);
    QFont font(QStringLiteral("幼圆"), 12);
    ctrl_textMultipleScreen->setFont(font);
    layout->addWidget(ctrl_textMultipleScreen);
    return page;
}

void RulePanel::initUI_Tips() {
    struct Tip {
        QWidget* control;
        const char* text;
    };
    const Tip tips[] = {
        {ctrl_comScreen, "选择要套用的@1链接筛选@1模式\n【@2自定义@2】时可手动设定\n各模式均下支持@2临时改动@2"},
        {ctrl_textExpression, "筛选的@1主要@1设定，参考@2正则表达@2格式\n可用 @1*@1 号匹配任意多个链接中的合法字符\n"
                              "建议先查看工具中预设筛选模式的格式"},
        {ctrl_textDomain, "捕获中的链接允许省略域名\n用此域名来@2补充@2不完整的@2链接@2\n或不允许省略域名此外设@1空@1"},
        {ctrl_comRemarks, "捕获时自动提取相应信息作为@2链接备注@2"},
        {ctrl_textExtractionCode,
         "从数据中辨别@2提取码@2的@1关键字@1设定\n主要针对一些网盘链接用，无提取码的可置@2空@2\n"
         "多组关键字的用 @1|@1 并列：@2xxx|xxx|xxx@2"},
        {ctrl_comLocatCode, "设定@2提取码@2的位置\n批量捕获时可避免提取码与链接不对应"},
        {ctrl_textPassword, "从数据中辨别@2解压密码@2的@1关键字@1设定\n捕获无密码的资源时可置@2空@2\n"
                            "多组关键字的用 @1|@1 并列：@2xxx|xxx|xxx@2"},
    };
    AppState& state = context_.state;
    for (const Tip& tip : tips)
        publicMethods::createToolTip(tip.control, QString::fromUtf8(tip.text), this,
                                     [&state] { return state.stored.intTipTime; });
}

void RulePanel::status(const QString& text) {
    context_.status.setStatusContent(text);
}

// ---- settings -----------------------------------------------------------------------------------

void RulePanel::applySettings() {
    AppState& state = context_.state;
    QStringList names = state.listScreenNames;
    if (names.isEmpty() || state.listIds.size() != names.size()) {
        // Nothing loaded: only the custom entry.
        names = {qs8(constant::STR_CUSTOM_SCREEN)};
        state.listIds = {0};
    }
    {
        const QSignalBlocker block(ctrl_comScreen);
        ctrl_comScreen->clear();
        ctrl_comScreen->addItems(names);
        const int pick = state.stored.intScreen >= 0 && state.stored.intScreen < names.size() ? state.stored.intScreen : 0;
        ctrl_comScreen->setCurrentIndex(pick);
    }
    refreshMultipleScreen();
}

void RulePanel::storeSettings() {
    context_.state.stored.intScreen = ctrl_comScreen->currentIndex();
}

// ---- single rule --------------------------------------------------------------------------------

int RulePanel::selectedId() const {
    const int position = ctrl_comScreen->currentIndex();
    const QList<int>& ids = context_.state.listIds;
    return position >= 0 && position < ids.size() ? ids[position] : 0;
}

void RulePanel::onChangeScreen() {
    const int id = selectedId();
    if (id == 0) {
        for (QLineEdit* e : {ctrl_textExpression, ctrl_textDomain, ctrl_textExtractionCode, ctrl_textPassword})
            e->clear();
        for (QComboBox* list : {ctrl_comLocatCode, ctrl_comLocatWord, ctrl_comRemarks})
            list->setCurrentIndex(0);
        showNote(kCustomNote);
        return;
    }
    const auto stored = links::readRule(id);
    if (!stored) {
        // Deleted in the rule manager since the start: keep what the fields hold, usable as a custom rule.
        showNote(kMissingNote);
        return;
    }
    const links::LinkRule& rule = stored->rule;
    ctrl_textDomain->setText(fromU32(rule.domain));
    ctrl_textExpression->setText(fromU32(rule.expression));
    ctrl_textExtractionCode->setText(fromU32(rule.extraction));
    ctrl_textPassword->setText(fromU32(rule.password));
    ctrl_comLocatCode->setCurrentIndex(rule.excLocat);
    ctrl_comLocatWord->setCurrentIndex(rule.pwLocat);
    ctrl_comRemarks->setCurrentIndex(rule.remarks);
    showNote(fromU32(stored->note));
    // A loaded value is read from its start, not scrolled to its end.
    for (QLineEdit* e : {ctrl_textExpression, ctrl_textDomain, ctrl_textExtractionCode, ctrl_textPassword})
        e->setCursorPosition(0);
}

links::LinkRule RulePanel::currentRule() const {
    links::LinkRule rule;
    rule.name =
        selectedId() == 0 ? std::u32string(constant::STR_CUSTOM_RULE_NAME) : toU32(ctrl_comScreen->currentText());
    rule.expression = toU32(ctrl_textExpression->text());
    rule.domain = toU32(ctrl_textDomain->text());
    rule.extraction = toU32(ctrl_textExtractionCode->text());
    rule.password = toU32(ctrl_textPassword->text());
    rule.excLocat = std::max(0, ctrl_comLocatCode->currentIndex());
    rule.pwLocat = std::max(0, ctrl_comLocatWord->currentIndex());
    rule.remarks = std::max(0, ctrl_comRemarks->currentIndex());
    return rule;
}

void RulePanel::onCheckExpression() {
    const std::u32string expression = toU32(ctrl_textExpression->text());
    if (expression.size() < 3)
        status(QStringLiteral("表达式太短，请参考@2正则表达式@2格式！"));
    else if (!publicMethods::isCorrectRegular(publicMethods::convertExpression(expression)))
        status(QStringLiteral("表达式填写不正确，请参考@2正则表达式@2格式！\n"
                              "本工具的 @1*@1 号会匹配多个任何链接中的字符，即会替换为正则式的：@1[^\\s]+@1"));
    else
        status(QStringLiteral("表达式填写无语法问题"));
}

void RulePanel::onCheckDomain() {
    const std::u32string domain = toU32(ctrl_textDomain->text());
    if (!domain.empty() && publicMethods::rectifyDomain(domain).empty())
        status(QStringLiteral("域名填写格式不正确！例：@2https://xxx.xxx.xxx@2"));
}

void RulePanel::onCheckCode(const QLineEdit* field) {
    if (!publicMethods::isCorrectRegular(toU32(field->text())))
        status(QStringLiteral("提取码/解压密码填写@1格式不正确@1，请参考正则表达的@2并列格式@2，如：@2XX|XX|XX@2。"));
}

void RulePanel::showNote(const QString& note) {
    note_ = note;
    // A CJK face's natural line is nearly one and a half times its size, where the layout
    // expects lines close to the size, as 宋体's are; one pixel more than the size gives the
    // note four lines in the box the two rows of fields leave.
    const int pitch = QFontInfo(ctrl_labelNote->font()).pixelSize() + 1;
    QString html = note.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    ctrl_labelNote->setText(
        QStringLiteral("<div style=\"line-height:%1px; -qt-line-height-type:fixed; white-space:pre-wrap;\">%2</div>")
            .arg(pitch)
            .arg(html));
    updateNoteTip();
}

bool RulePanel::noteCut() const {
    // Laid out as the label lays it out; the last line's ink ends a pixel above its line's end.
    const QRect room = ctrl_labelNote->contentsRect();
    if (room.width() <= 0) return false;
    QTextDocument layout;
    layout.setDefaultFont(ctrl_labelNote->font());
    layout.setDocumentMargin(0);
    layout.setHtml(ctrl_labelNote->text());
    layout.setTextWidth(room.width());
    return layout.size().height() - 1 > room.height();
}

void RulePanel::updateNoteTip() {
    const bool cut = noteCut();
    AppState& state = context_.state;
    publicMethods::setOverflowTip(
        ctrl_labelNote, cut, note_, this, [&state] { return state.stored.intTipTime; }, 40);
}

bool RulePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ctrl_labelNote && event->type() == QEvent::Resize) updateNoteTip();
    if (event->type() == QEvent::FocusOut) {
        if (watched == ctrl_textExpression)
            onCheckExpression();
        else if (watched == ctrl_textDomain)
            onCheckDomain();
        else if (watched == ctrl_textExtractionCode || watched == ctrl_textPassword)
            onCheckCode(static_cast<QLineEdit*>(watched));
    }
    return QWidget::eventFilter(watched, event);
}

// ---- composite ----------------------------------------------------------------------------------

void RulePanel::onChangedScreenModel(int index) {
    context_.state.intScreenModel = index;
    status(index == 1 ? QStringLiteral("当前已切换到【@2链接复合筛选模式@2】")
                      : QStringLiteral("当前已切换到【@2链接单个筛选模式@2】"));
}

void RulePanel::refreshMultipleScreen() {
    boxes_.clear();
    boxArea_ = new QWidget;
    boxArea_->setObjectName("multipleScreenBoxes");
    boxArea_->setBackgroundRole(QPalette::Button); // the scroll area fills it with this role
    auto* rows = new QVBoxLayout(boxArea_);
    rows->setContentsMargins(2, 2, 2, 2);
    rows->setSpacing(0);

    const auto rules = settings::loadRuleList();
    std::vector<std::u32string> names;
    for (const auto& r : rules)
        names.push_back(r.name);
    const auto layout = links::compositeLayout(names);
    const QFont font(QStringLiteral("幼圆"), 12);
    const int unit = QFontMetrics(font).horizontalAdvance(QLatin1Char(' '));
    QHBoxLayout* row = nullptr;
    for (size_t i = 0; i < rules.size(); ++i) {
        if (layout[i].column == 0) {
            row = new QHBoxLayout;
            row->setSpacing(0);
            row->addSpacing(2 * unit);
            rows->addLayout(row);
        }
        auto* box = new QCheckBox(fromU32(rules[i].name), boxArea_);
        box->setObjectName(QStringLiteral("ctrl_chkScreen%1").arg(i));
        box->setFont(font);
        box->setCursor(Qt::PointingHandCursor);
        box->setChecked(std::ranges::find(context_.state.stored.listChkValue, rules[i].id) !=
                       context_.state.stored.listChkValue.end());
        const int position = static_cast<int>(i);
        const int id = rules[i].id;
        connect(box, &QCheckBox::clicked, this, [this, position, id] { modifyScreenSelecte(position, id); });
        row->addWidget(box);
        if (layout[i].blanksAfter > 0) row->addSpacing(static_cast<int>(layout[i].blanksAfter) * unit);
        if (layout[i].column + 1 == constant::INT_SCREEN_COLUMN_COUNT || i + 1 == rules.size()) row->addStretch(1);
        boxes_.push_back(box);
    }
    rows->addStretch(1);
    ctrl_textMultipleScreen->setWidget(boxArea_);
}

void RulePanel::modifyScreenSelecte(int position, int id) {
    if (position < 0 || static_cast<size_t>(position) >= boxes_.size()) return;
    std::vector<int>& ticked = context_.state.stored.listChkValue;
    if (boxes_[static_cast<size_t>(position)]->isChecked()) {
        if (std::ranges::find(ticked, id) == ticked.end()) ticked.push_back(id);
    } else {
        std::erase(ticked, id);
    }
}
