#include "settings/ui/SetupDialog.h"

#include "common/constant.h"
#include "common/ui/AppContext.h"
#include "common/ui/Fonts.h"
#include "common/ui/ToolTip.h"
#include "settings/ui/TipTimeSpinBox.h"
#include "store/Database.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

namespace {

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// A width of `chars` characters of the widget's font, plus the frame the style adds.
int charsWide(const QWidget* widget, int chars, int extra) {
    return publicMethods::charsWidth(widget->fontMetrics(), chars) + extra;
}

} // namespace

SetupDialog::SetupDialog(QWidget* parent, AppState* state, QPlainTextEdit* textBox, int tipTime)
    : QDialog(parent, Qt::Tool), state_(state), textBox_(textBox), intTipTime(tipTime) {
    setObjectName("setup");
    setWindowTitle(qs(constant::STR_SETUP_WINDOW_TITLE));
    setModal(true);
    setFixedSize(constant::INT_SETUP_WINDOW_WIDTH, constant::INT_SETUP_WINDOW_HEIGHT);
    if (parent) {
        move(parent->x() + (parent->width() - constant::INT_SETUP_WINDOW_WIDTH) / 2,
             parent->y() + (parent->height() - constant::INT_SETUP_WINDOW_HEIGHT) / 2);
    } else {
        move(250, 100);
    }
    initUI();
    initUI_datas(tipTime);
    initToolTips();
}

void SetupDialog::initUI() {
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(8, 6, 8, 8);
    rows->setSpacing(4);

    auto* tipRow = new QHBoxLayout;
    tipRow->setSpacing(2);
    int_chkTipTime = new QCheckBox(QStringLiteral("启用工具提示"), this);
    int_chkTipTime->setObjectName("int_chkTipTime");
    connect(int_chkTipTime, &QCheckBox::clicked, this, &SetupDialog::onClickTipTime);
    ctrl_spbRange = new TipTimeSpinBox(this);
    ctrl_spbRange->setObjectName("ctrl_spbRange");
    ctrl_spbRange->setRange(constant::INT_TIPTIME_MIN, constant::INT_TIPTIME_MAX);
    ctrl_spbRange->setSingleStep(1);
    ctrl_spbRange->setFixedWidth(charsWide(ctrl_spbRange, 3, 26));
    connect(ctrl_spbRange, &TipTimeSpinBox::legalizeRequested, this, &SetupDialog::onLegalizeTime);
    tipRow->addWidget(int_chkTipTime);
    tipRow->addSpacing(4);
    tipRow->addWidget(new QLabel(QStringLiteral("显示时间"), this));
    tipRow->addWidget(ctrl_spbRange);
    tipRow->addWidget(new QLabel(QStringLiteral("秒"), this));
    tipRow->addStretch(1);
    rows->addLayout(tipRow);

    auto check = [&](QCheckBox*& box, const char* name, const QString& caption) {
        box = new QCheckBox(caption, this);
        box->setObjectName(name);
        rows->addWidget(box, 0, Qt::AlignLeft);
    };
    check(int_chkAutoStart, "int_chkAutoStart", QStringLiteral("软件运行后自动进入监听模式"));
    check(int_chkCapture, "int_chkCapture", QStringLiteral("进入监听模式前执行捕获命令"));
    check(int_chkEditEnable, "int_chkEditEnable", QStringLiteral("文本捕获预览框可编辑"));
    check(int_chkAutoSave, "int_chkAutoSave", QStringLiteral("自动保存捕获到的数据"));

    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(new QLabel(QStringLiteral("保存文件编码"), this));
    ctrl_comCode = new QComboBox(this);
    ctrl_comCode->setObjectName("ctrl_comCode");
    ctrl_comCode->setEditable(false);
    for (std::string_view code : constant::LIST_TEXT_CODE)
        ctrl_comCode->addItem(qs(code));
    ctrl_comCode->setFixedWidth(charsWide(ctrl_comCode, 15, 24));
    codeRow->addWidget(ctrl_comCode);
    codeRow->addStretch(1);
    rows->addLayout(codeRow);
    rows->addStretch(1);

    auto* buttons = new QHBoxLayout;
    ctrl_butOK = new QPushButton(QStringLiteral("确定"), this);
    ctrl_butOK->setObjectName("ctrl_butOK");
    ctrl_butCancel = new QPushButton(QStringLiteral("取消"), this);
    ctrl_butCancel->setObjectName("ctrl_butCancel");
    for (QPushButton* button : {ctrl_butOK, ctrl_butCancel})
        button->setFixedWidth(charsWide(button, 8, 12));
    ctrl_butOK->setDefault(true);
    connect(ctrl_butOK, &QPushButton::clicked, this, &SetupDialog::OK);
    // "取消" and the window's close button both close without storing.
    connect(ctrl_butCancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch(1);
    buttons->addWidget(ctrl_butOK);
    buttons->addWidget(ctrl_butCancel);
    buttons->addStretch(1);
    rows->addLayout(buttons);
}

void SetupDialog::initUI_datas(int tipTime) {
    const settings::SetupForm form =
        settings::initialForm(tipTime, [](std::string_view key, std::string_view fallback) {
            return publicMethods::getDatabSetup(key, nullptr, fallback);
        });
    int_chkTipTime->setChecked(form.tipEnabled);
    ctrl_spbRange->setLegalValue(form.tipTime);
    onClickTipTime();
    int_chkAutoStart->setChecked(form.autoStart);
    int_chkCapture->setChecked(form.capture);
    int_chkEditEnable->setChecked(form.editEnable);
    int_chkAutoSave->setChecked(form.autoSave);
    ctrl_comCode->setCurrentText(QString::fromStdString(form.textCode));
}

void SetupDialog::initToolTips() {
    createToolTip(int_chkTipTime, QStringLiteral("是否启用工具提示功能"));
    createToolTip(ctrl_spbRange, QStringLiteral("设置工具提示显示的时间@2（秒）@2"));
    createToolTip(int_chkAutoStart,
                  QStringLiteral("设定后打开软件就会自动进入剪切板监听模式\n即当剪切板内容发生变化时会触发捕获操作"));
    createToolTip(int_chkCapture, QStringLiteral("开启监听模式时会先尝试对剪切板进行捕获"));
    createToolTip(int_chkEditEnable, QStringLiteral("@2文本捕获@2模式下捕获内容框是否支持编辑"));
    createToolTip(int_chkAutoSave,
                  QStringLiteral("是否自动保存捕获数据\n文本模式时保存文件：@2%1@2\n链接模式时：@2%2@2\n"
                                 "注意：手动改文本框中内容@2不会被自动保存@2！")
                      .arg(qs(constant::STR_AUTO_SAVE_TEXT_FILE), qs(constant::STR_AUTO_SAVE_EXCEL_FILE)));
    createToolTip(ctrl_comCode, QStringLiteral("选择自动保存、导出文本时的文件编码"));
}

void SetupDialog::createToolTip(QWidget* control, const QString& text) {
    // The dialog's tooltips follow its own time, which the spin box corrections update.
    publicMethods::createToolTip(control, text, this, [this] { return intTipTime; });
}

void SetupDialog::onClickTipTime() {
    ctrl_spbRange->setEnabled(int_chkTipTime->isChecked());
}

void SetupDialog::onLegalizeTime() {
    intTipTime = settings::legalizeTipTime(ctrl_spbRange->rawText().toStdString());
    ctrl_spbRange->setLegalValue(intTipTime);
}

settings::SetupForm SetupDialog::currentForm() const {
    settings::SetupForm form;
    form.tipEnabled = int_chkTipTime->isChecked();
    form.tipTime = settings::legalizeTipTime(ctrl_spbRange->rawText().toStdString());
    form.autoStart = int_chkAutoStart->isChecked();
    form.capture = int_chkCapture->isChecked();
    form.editEnable = int_chkEditEnable->isChecked();
    form.autoSave = int_chkAutoSave->isChecked();
    form.textCode = ctrl_comCode->currentText().toStdString();
    return form;
}

void SetupDialog::OK() {
    onLegalizeTime();
    const settings::SetupForm form = currentForm();

    // One connection for the batch; a write that fails is reported by updateDbSetup and skipped.
    std::string error;
    auto connection = publicMethods::Connection::open(constant::STR_SETUP_DB, &error);
    if (!connection)
        std::printf("updateDbSetup:%s\n", error.c_str());
    else
        for (const auto& [key, value] : settings::formRows(form))
            publicMethods::updateDbSetup(key, value, &*connection);
    connection.reset();

    if (state_) {
        state_->stored.intTipTime = settings::formTipTime(form);
        state_->stored.isAutoRun = form.autoStart ? 1 : 0;
        state_->stored.isAutoCapture = form.capture ? 1 : 0;
        state_->stored.isEditableTextBox = form.editEnable ? 1 : 0;
        state_->stored.isAutoSave = form.autoSave ? 1 : 0;
        state_->stored.strCode = form.textCode;
    }
    if (textBox_) textBox_->setReadOnly(!form.editEnable);
    accept();
}
