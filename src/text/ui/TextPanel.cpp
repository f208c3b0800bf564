#include "text/ui/TextPanel.h"

#include "clipboard/ClipboardBackend.h"
#include "common/Regex.h"
#include "common/constant.h"
#include "common/ui/AppContext.h"
#include "common/ui/Fonts.h"
#include "common/ui/ToolTip.h"
#include "common/ui/Ucs4.h"
#include "text/ChapterIndex.h"
#include "text/TextAssembly.h"
#include "text/ui/HeldTextLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using publicMethods::toU32;

namespace {

QString qs(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

template <size_t N> QStringList entries(const std::array<std::string_view, N>& list) {
    QStringList out;
    for (const auto e : list)
        out << qs(e);
    return out;
}

int charsWide(const QWidget* widget, int chars) {
    return publicMethods::charsWidth(widget->fontMetrics(), chars) + 12;
}

QComboBox* comboBox(QWidget* parent, const char* name, const QStringList& items, int chars, bool editable = false) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    box->setEditable(editable);
    // A typed value is used as it stands; it never becomes an entry of the list.
    if (editable) box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumContentsLength(chars);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

QSpinBox* spinBox(QWidget* parent, const char* name, int min, int step, int value, int chars) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(min, 9999);
    box->setSingleStep(step);
    box->setValue(value);
    box->setFixedWidth(charsWide(box, chars) + 20);
    box->setEnabled(false);
    return box;
}

QLabel* label(QWidget* parent, const QString& text) {
    return new QLabel(text, parent);
}

// Status messages of the interception mode selection.
const QString kModeKeywords =
    QStringLiteral("在整个数据中匹配关键字，并根据关键字的位置进行不同的筛选，注意@2匹配处理@2、@2关键字处理@2方式。");
const QString kModeLines =
    QStringLiteral("根据关键字表达式的@2匹配@2来筛选数据行，即只有数据行中@2能匹配@2到关键字，就进行筛选！");
const QString kModeNotLines =
    QStringLiteral("根据关键字表达式的@2不匹配@2来筛选数据行，即只有数据行中@2不能匹配@2到关键字的才进行筛选！");

} // namespace

TextPanel::TextPanel(AppContext& context, QWidget* parent) : QWidget(parent), context_(context) {
    setObjectName("textPanel");
    initUI();
    initUI_Tips();
}

TextPanel::~TextPanel() = default;

void TextPanel::initUI() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    initUI_Options();
    initUI_Datas();
}

void TextPanel::initUI_Options() {
    auto* layout = static_cast<QVBoxLayout*>(this->layout());

    // Row 1: cleanups, joiner, chapter number.
    auto* row1 = new QHBoxLayout;
    ctrl_chkBlankLink = new QCheckBox(QStringLiteral("清空行"), this);
    ctrl_chkBlankLink->setObjectName("ctrl_chkBlankLink");
    ctrl_chkBlankLink->setChecked(true);
    ctrl_chkBlankIndent = new QCheckBox(QStringLiteral("清行首空格"), this);
    ctrl_chkBlankIndent->setObjectName("ctrl_chkBlankIndent");
    ctrl_chkBlankIndent->setChecked(true);
    ctrl_comConnectModel = comboBox(this, "ctrl_comConnectModel", entries(constant::LIST_STR_COMBOBOX_CONNECT), 8);
    ctrl_textSeparator = new QLineEdit(this);
    ctrl_textSeparator->setObjectName("ctrl_textSeparator");
    ctrl_textSeparator->setMinimumWidth(charsWide(ctrl_textSeparator, 4));
    ctrl_textSeparator->setEnabled(false);
    ctrl_comIndexModel = comboBox(this, "ctrl_comIndexModel", entries(constant::LIST_STR_COMBOBOX_INDEX), 6, true);
    ctrl_chkIndexEnter = new QCheckBox(QStringLiteral("换行"), this);
    ctrl_chkIndexEnter->setObjectName("ctrl_chkIndexEnter");
    ctrl_chkIndexEnter->setEnabled(false);
    ctrl_spbStartIndex = spinBox(this, "ctrl_spbStartIndex", 0, 1, 1, 3);
    row1->addWidget(ctrl_chkBlankLink);
    row1->addWidget(ctrl_chkBlankIndent);
    row1->addWidget(label(this, QStringLiteral("衔接方式:")));
    row1->addWidget(ctrl_comConnectModel);
    row1->addWidget(ctrl_textSeparator, 1);
    row1->addWidget(label(this, QStringLiteral("插入序号:")));
    row1->addWidget(ctrl_comIndexModel);
    row1->addWidget(ctrl_chkIndexEnter);
    row1->addWidget(label(this, QStringLiteral("开始序号")));
    row1->addWidget(ctrl_spbStartIndex);
    layout->addLayout(row1);

    // Row 2: HTML cleanup and the interception mode with its handling.
    auto* row2 = new QHBoxLayout;
    ctrl_chkHtml = new QCheckBox(QStringLiteral("清HTML格式"), this);
    ctrl_chkHtml->setObjectName("ctrl_chkHtml");
    ctrl_chkHtml->setChecked(true);
    ctrl_comInterceptModel =
        comboBox(this, "ctrl_comInterceptModel", entries(constant::LIST_STR_COMBOBOX_INTERCEPT), 18);
    ctrl_comInterceptHandle =
        comboBox(this, "ctrl_comInterceptHandle", entries(constant::LIST_STR_COMBOBOX_INTERCEPT_HANDLE), 15);
    ctrl_comInterceptHandle->setEnabled(false);
    ctrl_comIncludeHandle =
        comboBox(this, "ctrl_comIncludeHandle", entries(constant::LIST_STR_COMBOBOX_INCLUDE_HANDLE), 11);
    ctrl_comIncludeHandle->setEnabled(false);
    row2->addWidget(ctrl_chkHtml);
    row2->addWidget(label(this, QStringLiteral("筛选方式:")));
    row2->addWidget(ctrl_comInterceptModel);
    row2->addWidget(label(this, QStringLiteral("匹配处理")));
    row2->addWidget(ctrl_comInterceptHandle);
    row2->addWidget(label(this, QStringLiteral("关键字处理")));
    row2->addWidget(ctrl_comIncludeHandle);
    row2->addStretch(1);
    layout->addLayout(row2);

    // Row 3: keywords and line lengths.
    auto* row3 = new QHBoxLayout;
    const auto keyField = [this](const char* name) {
        auto* field = new QLineEdit(this);
        field->setObjectName(name);
        field->setFixedWidth(charsWide(field, 20));
        field->setEnabled(false);
        field->installEventFilter(this);
        return field;
    };
    ctrl_textKey1 = keyField("ctrl_textKey1");
    ctrl_textKey2 = keyField("ctrl_textKey2");
    ctrl_spbLenght1 = spinBox(this, "ctrl_spbLenght1", 1, 10, 50, 4);
    ctrl_spbLenght2 = spinBox(this, "ctrl_spbLenght2", 1, 10, 100, 4);
    row3->addWidget(label(this, QStringLiteral("关键字1")));
    row3->addWidget(ctrl_textKey1);
    row3->addWidget(label(this, QStringLiteral("关键字2")));
    row3->addWidget(ctrl_textKey2);
    row3->addWidget(label(this, QStringLiteral("行长度1")));
    row3->addWidget(ctrl_spbLenght1);
    row3->addWidget(label(this, QStringLiteral("字符")));
    row3->addWidget(label(this, QStringLiteral("行长度2")));
    row3->addWidget(ctrl_spbLenght2);
    row3->addWidget(label(this, QStringLiteral("字符")));
    row3->addStretch(1);
    layout->addLayout(row3);

    connect(ctrl_comConnectModel, &QComboBox::activated, this, &TextPanel::onSetState_Connect);
    connect(ctrl_comInterceptModel, &QComboBox::activated, this, &TextPanel::onSetState_Intercept);
    connect(ctrl_comIndexModel, &QComboBox::activated, this, &TextPanel::onSetState_Index);
    ctrl_comIndexModel->installEventFilter(this);
}

void TextPanel::initUI_Datas() {
    auto* group = new QGroupBox(QStringLiteral("捕获内容"), this);
    group->setObjectName("textDatasGroup");
    auto* layout = new QVBoxLayout(group);
    auto* buttons = new QHBoxLayout;
    const auto button = [&](QPushButton*& b, const char* name, const QString& caption, void (TextPanel::*command)()) {
        b = new QPushButton(caption, group);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, command);
        buttons->addWidget(b);
    };
    button(ctrl_butUndo, "ctrl_butUndo", QStringLiteral("撤消"), &TextPanel::undoTextBox);
    button(ctrl_butCopy2, "ctrl_butCopy2", QStringLiteral("复制"), &TextPanel::copyTextBox);
    button(ctrl_butClean, "ctrl_butClean", QStringLiteral("清空"), &TextPanel::cleanTextBox);
    button(ctrl_butText2, "ctrl_butText2", QStringLiteral("导出"), &TextPanel::exportTextBox);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // A plain-text box lays out only the lines it shows, so megabytes of captures stay quick;
    // its document still keeps the character formats of the "ODD" shading.
    ctrl_textDatas = new QPlainTextEdit(group);
    ctrl_textDatas->setObjectName("ctrl_textDatas");
    // Its document's layout can be held while a burst of captures goes in (HeldTextLayout.h);
    // a document given to the box takes the font and paint device from it as its own would.
    auto* document = new QTextDocument(ctrl_textDatas);
    layout_ = new HeldTextLayout(document);
    document->setDocumentLayout(layout_);
    document->setDefaultFont(ctrl_textDatas->font());
    layout_->setPaintDevice(ctrl_textDatas->viewport());
    ctrl_textDatas->setDocument(document);
    endCursor_ = QTextCursor(document);
    ctrl_textDatas->setUndoRedoEnabled(true);
    ctrl_textDatas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(ctrl_textDatas, 1);
    static_cast<QVBoxLayout*>(this->layout())->addWidget(group, 1);
}

void TextPanel::initUI_Tips() {
    createToolTip(ctrl_chkBlankLink, QStringLiteral("清除捕获到数据中的空行"));
    createToolTip(ctrl_chkBlankIndent, QStringLiteral("清除捕获到数据中的行首空格\n即只保留@2<body>@2中的文本内容\n"
                                                      "包括全角半角@2空格@2及@2制表符@2"));
    createToolTip(ctrl_comConnectModel,
                  QStringLiteral("选择捕获数据之间的@1衔接方式@1\n@2确保换行@2：保证数据间只有1个换"
                                 "行符\n@2添加空行@2：数据间加一空行\n@2插入字符@2：指定数据间的分"
                                 "隔文本"));
    createToolTip(ctrl_textSeparator,
                  QStringLiteral("指定捕获数据间的分隔文本\n可以用 @1\\n@1 表示换行符\n即：@2\\n\\n\\"
                                 "n@2表示数据间至少2空行"));
    createToolTip(ctrl_chkHtml,
                  QStringLiteral("清除 @1HTML@1 代码中的标签及格式\n@2<p>@2、@2<br>@2等标签会换成换行符"));
    createToolTip(ctrl_comIndexModel, QStringLiteral("为每次捕获添加章节序号，可先样式\n可手动输入，必须有@11、一、壹、"
                                                     "１@1其一\n用于表达序号的样式和位置\n可用@1\\n@1 表示换行符"));
    createToolTip(ctrl_chkIndexEnter, QStringLiteral("序号与数据是否同行设定\n也可以在前下拉菜单中输入@2\\n@2来实现"));
    createToolTip(ctrl_spbStartIndex, QStringLiteral("设定开始的序号\n允许从 @10@1 开始任意整数"));
    createToolTip(ctrl_comInterceptModel,
                  QStringLiteral("是否进行@2信息筛选@2\n@1注意@1：筛选不到关键字时捕获内容为@2空@2"));
    createToolTip(ctrl_comInterceptHandle, QStringLiteral("筛选时根据@2匹配情况@2来决定捕获的数据范围"));
    createToolTip(ctrl_textKey2, QStringLiteral("需要在数据中同时匹配到@12@1组关键字才算捕获成功"));
    createToolTip(ctrl_spbLenght1, QStringLiteral("字符长度表示为字符的数量\n不论半角全角中文英文均算1个字符"));
    createToolTip(ctrl_spbLenght2, QStringLiteral("设定长度在两长度之间时，@2最大@2的字符数量"));
    createToolTip(ctrl_butUndo, QStringLiteral("恢复到上一次捕获的数据"));
    createToolTip(ctrl_butCopy2, QStringLiteral("将捕获内容@1复制@1到剪切板中"));
    createToolTip(ctrl_butClean, QStringLiteral("@1清空@1捕获到的内容"));
    createToolTip(ctrl_butText2, QStringLiteral("将捕获到的内容@1导出@1到文本文件中"));
}

void TextPanel::createToolTip(QWidget* control, const QString& text) {
    // The display time is read from the state each time the tip opens, as the settings may change it.
    publicMethods::createToolTip(control, text, this, [this] { return context_.state.stored.intTipTime; });
}

void TextPanel::status(const QString& text) {
    context_.status.setStatusContent(text);
}

bool TextPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == ctrl_textKey1 || watched == ctrl_textKey2)
            onCheckeyFormat(static_cast<QLineEdit*>(watched));
        else if (watched == ctrl_comIndexModel)
            onCheckIndexFomat();
    }
    return QWidget::eventFilter(watched, event);
}

// ---- option handlers ----------------------------------------------------------------------------

void TextPanel::onSetState_Connect(int index) {
    const bool separator = index == text::JoinSeparator;
    ctrl_textSeparator->setEnabled(separator);
    if (separator) status(QStringLiteral("可用来添加每段数据间的分隔符，如常见的@2-------------------------@2！"));
}

void TextPanel::onSetState_Intercept(int index) {
    const bool key1 = index == 1 || index == 3 || index == 4 || index == 5 || index == 6;
    const bool key2 = index >= 2 && index <= 4;
    const bool handling = index >= 1 && index <= 4;
    ctrl_textKey1->setEnabled(key1);
    ctrl_textKey2->setEnabled(key2);
    ctrl_spbLenght1->setEnabled(index >= 7);
    ctrl_spbLenght2->setEnabled(index == 10);
    ctrl_comInterceptHandle->setEnabled(handling);
    ctrl_comIncludeHandle->setEnabled(handling);
    if (handling)
        status(kModeKeywords);
    else if (index == 5)
        status(kModeLines);
    else if (index == 6)
        status(kModeNotLines);
}

void TextPanel::onSetState_Index(int index) {
    const bool on = index != 0;
    ctrl_chkIndexEnter->setEnabled(on);
    ctrl_spbStartIndex->setEnabled(on);
    if (on)
        status(QStringLiteral("可以选用现有模板样式，也可以手动输入，但需注意表达式中必须有@11@1、@1一@1、@1壹@1、@1１@"
                              "1（1的全角字符）这4种字符中至少一个，用来确定序号@2样式@2和@2位置@2！"));
}

void TextPanel::onCheckeyFormat(QLineEdit* field) {
    if (regex::isCorrectRegular(toU32(field->text()))) return;
    status(QStringLiteral("关键字的表达式@1格式不正确@1，请参考正则表达，“@2%1@2”！").arg(field->text()));
}

void TextPanel::onCheckIndexFomat() {
    const std::u32string style = toU32(ctrl_comIndexModel->currentText());
    if (style == text::STR_INDEX_NONE) return;
    if (text::isCorrectIndexFormat(style))
        status(QStringLiteral("序号表达式正确！"));
    else
        status(
            QStringLiteral("当前输入的序号格式@1不正确@1，序号表达式中至少有@21、一、壹、１(1的全角)@2中一个，支持同时"
                           "用多种样式！"));
}

// ---- options for the core -----------------------------------------------------------------------

text::CleanupOptions TextPanel::cleanupOptions() const {
    return text::CleanupOptions{ctrl_chkBlankLink->isChecked(), ctrl_chkBlankIndent->isChecked(),
                                ctrl_chkHtml->isChecked()};
}

text::InterceptOptions TextPanel::interceptOptions() const {
    text::InterceptOptions o;
    o.mode = ctrl_comInterceptModel->currentIndex();
    o.handle = ctrl_comInterceptHandle->currentIndex();
    o.include = ctrl_comIncludeHandle->currentIndex();
    o.key1 = toU32(ctrl_textKey1->text());
    o.key2 = toU32(ctrl_textKey2->text());
    o.length1 = toU32(ctrl_spbLenght1->text());
    o.length2 = toU32(ctrl_spbLenght2->text());
    return o;
}

text::IndexOptions TextPanel::indexOptions() const {
    text::IndexOptions o;
    o.style = toU32(ctrl_comIndexModel->currentText());
    o.lineBreak = ctrl_chkIndexEnter->isChecked();
    o.startIndex = toU32(ctrl_spbStartIndex->text());
    o.counter = context_.state.intTextCounter;
    return o;
}

// ---- stored settings ----------------------------------------------------------------------------

void TextPanel::applySettings() {
    const settings::StoredSettings& s = context_.state.stored;
    ctrl_chkBlankLink->setChecked(s.isBlankLine);
    ctrl_chkBlankIndent->setChecked(s.isBlankIndent);
    ctrl_chkHtml->setChecked(s.isCleanHtml);
    // Restoring the joiner does not run its handler: the separator field stays as it is.
    const int joiner = s.intConnectModel;
    ctrl_comConnectModel->setCurrentIndex(joiner >= 0 && joiner < ctrl_comConnectModel->count() ? joiner : 0);
}

void TextPanel::storeSettings() {
    settings::StoredSettings& s = context_.state.stored;
    s.isBlankLine = ctrl_chkBlankLink->isChecked();
    s.isBlankIndent = ctrl_chkBlankIndent->isChecked();
    s.isCleanHtml = ctrl_chkHtml->isChecked();
    s.intConnectModel = ctrl_comConnectModel->currentIndex();
}
