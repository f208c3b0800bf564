#include "preprocess/ui/CommonSettingsPanel.h"

#include "common/constant.h"
#include "common/ui/AppContext.h"
#include "common/ui/ToolTip.h"
#include "common/ui/Ucs4.h"
#include "preprocess/Histories.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

#include <array>

using publicMethods::fromU32;
using publicMethods::toU32;

namespace {

struct Conversion {
    const char* label;
    const char* description; // "{}" stands for the character list shown to the user
    std::u32string_view list;
};

const std::array<Conversion, 14>& conversions() {
    using namespace constant;
    static const std::array<Conversion, 14> table = {{
        {"全角转半角", "所有@1全角@1@2字符@2转换为@1半角@1@2字符@2", {}},
        {"转半角：字母", "所有@1全角@1@2字母@2转换为@1半角@1@2字母@2", {}},
        {"转半角：数字", "所有@1全角@1@2数字@2转换为@1半角@1@2数字@2", {}},
        {"转半角：字母+数字", "所有@1全角@1@2字母及数字@2转换为@1半角@1@2字母及数字@2", {}},
        {"转半角：链接符号", "所有@1全角@1符合的@2链接字符@2（{}）转换为@1半角@1字符", STR_FULL_ANGLE_HYPERLINK},
        {"转半角：连接符号", "所有@1全角@1@2连接符号@2（{}）转换为@1半角@1字符", STR_FULL_ANGLE_CONNECT},
        {"转半角：标点符号", "所有@1全角@1@2标点符号@2（{}）转换为@1半角@1符号", STR_FULL_ANGLE_PUNCTUATION},
        {"半角转全角", "所有@1半角@1@2字符@2转换为@1全角@1@2字符@2", {}},
        {"转全角：标点符号", "所有@1半角@1@2标点符号@2（{}）转换为@1全角@1符号", STR_HALF_ANGLE_PUNCTUATION},
        {"HTML换转义符名称", "常见的@1HTML字符@1转换为@2转义实体名称@2，如：@2&nbsp;@2", {}},
        {"HTML换转义符编号", "常见的@1HTML字符@1转换为@2转义实体编号@2如：@2&#160;@2", {}},
        {"转义符转HTML", "常见的@1HTML转义符@1转换为@2HTML符号@2", {}},
        {"简体转繁体", "部分@1简体中文@1转换为@2繁体中文@2", {}},
        {"繁体转简体", "全部@1繁体中文@1转换为@2简体中文@2", {}},
    }};
    return table;
}

const char* const kFilterMessage =
    "干扰码大多是为了防网站屏蔽@2链接@2、@2个别关键字@2用的，注意干扰码的@2过滤模式@2，@1并列@1模式时将匹配填写的所有字"
    "符，容易造成@2误删@2！";
const char* const kReplaceMessage = "替换功能可以很方便地清除内容中的@1广告@1和@1无用信息@1，也能更灵活地清除干扰码！";

QComboBox* selector(QWidget* parent, const char* name, const char* off, const char* first) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems({QString::fromUtf8(off), QString::fromUtf8(first), QStringLiteral("先捕获")});
    return box;
}

QComboBox* editable(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert); // entries come from the histories only
    return box;
}

// A width in characters, as the width of that many digits: a drop-down is sized by what it
// shows rather than by its longest entry, so both rows fit the window's fixed width.
void setChars(QComboBox* box, int chars) {
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(chars);
}

} // namespace

CommonSettingsPanel::CommonSettingsPanel(AppContext& context, QWidget* parent) : QWidget(parent), context_(context) {
    setObjectName("commonSettingsPanel");
    initUI();
    initUI_Tips();
    fillFilterEntries();
    fillFindEntries();
}

void CommonSettingsPanel::initUI() {
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(4, 2, 4, 2);
    auto* first = new QHBoxLayout;
    auto* second = new QHBoxLayout;
    rows->addLayout(first);
    rows->addLayout(second);

    filterState_ = selector(this, "ctrl_comFilterState", "不过滤", "先过滤");
    filter_ = editable(this, "ctrl_comFilter");
    relation_ = new QComboBox(this);
    relation_->setObjectName("ctrl_comRelation");
    relation_->addItems({QStringLiteral("组合"), QStringLiteral("并列")});
    convertState_ = selector(this, "ctrl_comConvertState", "不转换", "先转换");
    convert_ = new QComboBox(this);
    convert_->setObjectName("ctrl_comConvert");
    for (const Conversion& c : conversions())
        convert_->addItem(QString::fromUtf8(c.label));
    setChars(filterState_, 6);
    setChars(filter_, 22);
    setChars(relation_, 4);
    setChars(convertState_, 6);
    setChars(convert_, 15);
    first->addWidget(new QLabel(QStringLiteral("过滤方式:"), this));
    first->addWidget(filterState_);
    first->addWidget(new QLabel(QStringLiteral("干扰码"), this));
    first->addWidget(filter_, 1);
    first->addWidget(relation_);
    first->addWidget(new QLabel(QStringLiteral("转换方式:"), this));
    first->addWidget(convertState_);
    first->addWidget(convert_);

    formatText_ = new QCheckBox(QStringLiteral("支持格式文本"), this);
    formatText_->setObjectName("ctrl_chkFormatText");
    replaceState_ = selector(this, "ctrl_comReplaceState", "不替换", "先替换");
    find_ = editable(this, "ctrl_comFind");
    replace_ = editable(this, "ctrl_comReplace");
    regular_ = new QCheckBox(QStringLiteral("正则"), this);
    regular_->setObjectName("ctrl_chkRegular");
    case_ = new QCheckBox(QStringLiteral("大小写"), this);
    case_->setObjectName("ctrl_chkCase");
    setChars(replaceState_, 6);
    setChars(find_, 15);
    setChars(replace_, 15);
    second->addWidget(formatText_);
    second->addWidget(new QLabel(QStringLiteral("替换方式:"), this));
    second->addWidget(replaceState_);
    second->addWidget(new QLabel(QStringLiteral("查找"), this));
    second->addWidget(find_, 1);
    second->addWidget(new QLabel(QStringLiteral("替换"), this));
    second->addWidget(replace_);
    second->addWidget(regular_);
    second->addWidget(case_);

    // Every step starts off, its boxes disabled; "支持格式文本" is always available.
    for (QWidget* w : std::initializer_list<QWidget*>{filter_, relation_, convert_, find_, replace_, regular_, case_})
        w->setEnabled(false);

    connect(filterState_, &QComboBox::currentIndexChanged, this, &CommonSettingsPanel::onSetState_Filter);
    connect(convertState_, &QComboBox::currentIndexChanged, this, &CommonSettingsPanel::onSetState_Convert);
    connect(replaceState_, &QComboBox::currentIndexChanged, this, &CommonSettingsPanel::onSetState_Replace);
    connect(convert_, &QComboBox::activated, this, &CommonSettingsPanel::onSeletedConvert);
    connect(filter_, &QComboBox::activated, this, &CommonSettingsPanel::onChooseFilter);
    connect(find_, &QComboBox::activated, this, &CommonSettingsPanel::onChooseFind);
    connect(formatText_, &QCheckBox::toggled, this, &CommonSettingsPanel::formatTextChanged);
}

void CommonSettingsPanel::initUI_Tips() {
    createToolTip(filterState_, QStringLiteral("选择是否启用@1过滤功能@1\n可指定过滤与捕获的顺序"));
    createToolTip(filter_,
                  QStringLiteral("根据情况填写@1干扰码@1，有两种模式选择：\n【@1组合@1】@2xx|xx|xx@2 "
                                 "可过滤掉间隔间的组合字符\n【@1并列@1】直接过滤掉干扰码中存在的字符\n前面@13@1"
                                 "个选择为工具的固定选项"));
    createToolTip(relation_, QStringLiteral("指定干扰码过滤的@2模式@2"));
    createToolTip(convertState_, QStringLiteral("选择是否启用@1转换功能@1\n可指定转换与捕获的顺序"));
    createToolTip(convert_, QStringLiteral("选择转换方式"));
    createToolTip(formatText_, QStringLiteral("剪切板内容支持@2带格式的文本@2\n即将带格式的内容转换为@2HTML@2代码\n"
                                              "常见为从@2网页@2、@2Word@2中复制的数据\n@2文本模式@2时不建议启用"));
    createToolTip(replaceState_, QStringLiteral("选择是否启用@1替换功能@1\n可指定替换与捕获的顺序"));
    createToolTip(find_, QStringLiteral("启用@2替换@2功能时需要匹配的表达式\n支持@2正则表达式@2格式"));
    createToolTip(replace_, QStringLiteral("启用@2替换@2功能时要替换的内容\n如果是过滤清除时本框可为@2空@2"));
    createToolTip(regular_, QStringLiteral("@2替换@2时是否启用@1正则@1支持"));
    createToolTip(case_, QStringLiteral("@2替换@2时是否要@1区分@1字母的@2大小写@2\n选中时表示@2区分大小写@2\n"
                                        "不启用正则时也适用"));
}

void CommonSettingsPanel::createToolTip(QWidget* control, const QString& text) {
    // The display time is read from the state each time the tip opens, as the settings may change it.
    publicMethods::createToolTip(control, text, this, [this] { return context_.state.stored.intTipTime; });
}

void CommonSettingsPanel::status(const QString& text) {
    context_.status.setStatusContent(text);
}

preprocess::StageSettings CommonSettingsPanel::stageSettings() const {
    preprocess::StageSettings s;
    s.filterStage = filterState_->currentIndex();
    s.filterCode = toU32(filter_->currentText());
    s.filterMode = relation_->currentIndex();
    s.convertStage = convertState_->currentIndex();
    s.convertChoice = convert_->currentIndex();
    s.replaceStage = replaceState_->currentIndex();
    s.findText = toU32(find_->currentText());
    s.replaceText = toU32(replace_->currentText());
    s.regular = regular_->isChecked() ? 1 : 0;
    s.caseSensitive = case_->isChecked() ? 1 : 0;
    return s;
}

const preprocess::StageRunner& CommonSettingsPanel::runner() {
    preprocess::StageSettings now = stageSettings();
    if (!runner_ || !(runner_->settings() == now)) {
        runner_.emplace(std::move(now));
        reportedFaults_ = 0;
    }
    return *runner_;
}

QString CommonSettingsPanel::faultMessage(unsigned faults) {
    QStringList parts;
    if (faults & preprocess::FAULT_FILTER_PATTERN)
        parts << QStringLiteral("@2干扰码@2不是有效的表达式，已跳过@1过滤@1");
    if (faults & preprocess::FAULT_FIND_PATTERN)
        parts << QStringLiteral("@2查找@2框的正则表达式不正确，已跳过@1替换@1");
    if (faults & preprocess::FAULT_REPLACE_TEMPLATE)
        parts << QStringLiteral("@2替换@2框引用了表达式中不存在的分组，已跳过@1替换@1");
    return parts.isEmpty() ? QString() : parts.join(QStringLiteral("；")) + QStringLiteral("！");
}

bool CommonSettingsPanel::hasStage(int stage) const {
    return stage != preprocess::STAGE_OFF &&
           (filterState_->currentIndex() == stage || convertState_->currentIndex() == stage ||
            replaceState_->currentIndex() == stage);
}

std::u32string CommonSettingsPanel::baseSetupChange(std::u32string&& text, int stage) {
    // Most captures run with no step on: neither the settings nor the text are copied then.
    if (!hasStage(stage)) {
        lastFaults_ = 0;
        return std::move(text);
    }
    return baseSetupChange(std::u32string_view(text), stage);
}

std::u32string CommonSettingsPanel::baseSetupChange(std::u32string_view text, int stage) {
    if (!hasStage(stage)) {
        lastFaults_ = 0;
        return std::u32string(text);
    }
    const preprocess::StageRunner& r = runner();
    preprocess::StageOutcome out = r.run(text, stage);
    lastFaults_ = out.faults;
    // Before capture this runs once per capture; after capture once per link, so those faults are
    // reported once for each setting of the boxes.
    if (inCapture_) {
        captureFaults_ |= out.faults;
    } else if (out.faults && (stage != preprocess::STAGE_AFTER || (out.faults & ~reportedFaults_))) {
        reportedFaults_ |= stage == preprocess::STAGE_AFTER ? out.faults : 0;
        status(faultMessage(out.faults));
    }
    return std::move(out.text);
}

void CommonSettingsPanel::beginCapture() {
    inCapture_ = true;
    captureFaults_ = 0;
}

QString CommonSettingsPanel::endCapture() {
    inCapture_ = false;
    return faultMessage(std::exchange(captureFaults_, 0u));
}

QString CommonSettingsPanel::baseSetupChange(const QString& text, int stage) {
    return fromU32(baseSetupChange(toU32(text), stage));
}

bool CommonSettingsPanel::hasFilter() const {
    return filterState_->currentIndex() != preprocess::STAGE_OFF;
}

std::u32string CommonSettingsPanel::filterText(std::u32string_view text) {
    if (!hasFilter()) return std::u32string(text);
    unsigned faults = 0;
    std::u32string out = runner().filter(text, &faults);
    if (inCapture_) {
        captureFaults_ |= faults;
    } else if (faults && (faults & ~reportedFaults_)) {
        reportedFaults_ |= faults;
        status(faultMessage(faults));
    }
    return out;
}

bool CommonSettingsPanel::isFormatText() const {
    return formatText_->isChecked();
}

void CommonSettingsPanel::onSetState_Filter(int index) {
    filter_->setEnabled(index != 0);
    relation_->setEnabled(index != 0);
    if (index != 0) status(QString::fromUtf8(kFilterMessage));
}

void CommonSettingsPanel::onSetState_Convert(int index) {
    convert_->setEnabled(index != 0);
    if (index != 0) onSeletedConvert(convert_->currentIndex());
}

void CommonSettingsPanel::onSetState_Replace(int index) {
    for (QWidget* w : std::initializer_list<QWidget*>{find_, replace_, regular_, case_})
        w->setEnabled(index != 0);
    if (index != 0) status(QString::fromUtf8(kReplaceMessage));
}

void CommonSettingsPanel::onSeletedConvert(int index) {
    if (index < 0 || index >= static_cast<int>(conversions().size())) return;
    const Conversion& c = conversions()[index];
    QString description = QString::fromUtf8(c.description);
    description.replace(QStringLiteral("{}"), fromU32(c.list));
    const QString wrapped = convertState_->currentIndex() == 1
                                ? QStringLiteral("先将剪切板中%1后，再进行捕获。").arg(description)
                                : QStringLiteral("先从剪切板中捕获数据，捕获到后再将%1。").arg(description);
    status(wrapped);
}

void CommonSettingsPanel::onChooseFilter(int index) {
    const int fixed = static_cast<int>(constant::STRS_FILTERS_MODLE.size());
    const int entry = index - fixed;
    const auto& history = context_.state.stored.filterHistory;
    if (entry >= 0 && static_cast<size_t>(entry) < history.size())
        relation_->setCurrentIndex(history[static_cast<size_t>(entry)].model == 1 ? 1 : 0);
}

void CommonSettingsPanel::onChooseFind(int index) {
    const auto& history = context_.state.stored.replaceHistory;
    if (index < 0) return;
    if (index < replace_->count()) replace_->setCurrentIndex(index);
    if (static_cast<size_t>(index) >= history.size()) return;
    regular_->setChecked(history[static_cast<size_t>(index)].regular == 1);
    case_->setChecked(history[static_cast<size_t>(index)].matchCase == 1);
}

void CommonSettingsPanel::fillFilterEntries() {
    const QString text = filter_->currentText();
    filter_->blockSignals(true);
    filter_->clear();
    for (std::u32string_view fixed : constant::STRS_FILTERS_MODLE)
        filter_->addItem(fromU32(fixed));
    for (const settings::FilterEntry& e : context_.state.stored.filterHistory)
        filter_->addItem(fromU32(e.code));
    filter_->setEditText(text);
    filter_->blockSignals(false);
}

void CommonSettingsPanel::fillFindEntries() {
    const QString find = find_->currentText();
    const QString repl = replace_->currentText();
    for (QComboBox* box : {find_, replace_})
        box->blockSignals(true);
    find_->clear();
    replace_->clear();
    for (const settings::ReplaceEntry& e : context_.state.stored.replaceHistory) {
        find_->addItem(fromU32(e.find));
        replace_->addItem(fromU32(e.replace));
    }
    find_->setEditText(find);
    replace_->setEditText(repl);
    for (QComboBox* box : {find_, replace_})
        box->blockSignals(false);
}

void CommonSettingsPanel::recordFilterLog() {
    std::vector<settings::FilterEntry>& history = context_.state.stored.filterHistory;
    preprocess::FilterHistory h;
    for (settings::FilterEntry& e : history) {
        h.codes.push_back(std::move(e.code));
        h.modes.push_back(e.model);
    }
    const bool changed = preprocess::reorderFilgers(h, toU32(filter_->currentText()), relation_->currentIndex());
    history.clear();
    for (size_t i = 0; i < std::min(h.codes.size(), h.modes.size()); ++i)
        history.push_back({std::move(h.codes[i]), h.modes[i]});
    if (!changed) return;
    fillFilterEntries();
}

void CommonSettingsPanel::recordReplaceLog() {
    std::vector<settings::ReplaceEntry>& history = context_.state.stored.replaceHistory;
    preprocess::FindHistory h;
    for (settings::ReplaceEntry& e : history) {
        h.finds.push_back(std::move(e.find));
        h.replaces.push_back(std::move(e.replace));
        h.regs.push_back(e.regular);
        h.cases.push_back(e.matchCase);
    }
    preprocess::reorderFindes(h, toU32(find_->currentText()), toU32(replace_->currentText()),
                              regular_->isChecked() ? 1 : 0, case_->isChecked() ? 1 : 0);
    history.clear();
    const size_t entries = std::min({h.finds.size(), h.replaces.size(), h.regs.size(), h.cases.size()});
    for (size_t i = 0; i < entries; ++i)
        history.push_back({std::move(h.finds[i]), std::move(h.replaces[i]), h.regs[i], h.cases[i]});
    fillFindEntries();
}

void CommonSettingsPanel::applySettings() {
    storeSettings(); // histories loaded from an old or edited database may be too long
    fillFilterEntries();
    fillFindEntries();
}

void CommonSettingsPanel::storeSettings() {
    // The histories are written through to the state as they change; what is left is to keep
    // them within the cap before they are saved.
    settings::StoredSettings& st = context_.state.stored;
    const size_t cap = constant::INT_RECORD_COUNT;
    if (st.filterHistory.size() > cap) st.filterHistory.resize(cap);
    if (st.replaceHistory.size() > cap) st.replaceHistory.resize(cap);
}
