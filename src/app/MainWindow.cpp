#include "app/MainWindow.h"

#include "app/SessionMirror.h"

#include "clipboard/Clipboard.h"
#include "common/ProgramPath.h"
#include "common/constant.h"
#include "common/ui/Dialogs.h"
#include "common/ui/Images.h"
#include "common/ui/Status.h"
#include "common/ui/ToolTip.h"
#include "common/ui/Ucs4.h"
#include "links/LinkCapture.h"
#include "links/RuleStore.h"
#include "links/ui/LinkTablePanel.h"
#include "links/ui/RulePanel.h"
#include "links/ui/ScreenManager.h"
#include "links/ui/TableHelpers.h"
#include "preprocess/ui/CommonSettingsPanel.h"
#include "settings/ui/AboutWindow.h"
#include "settings/ui/SetupDialog.h"
#include "text/TextCapture.h"
#include "text/ui/TextPanel.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

static void initAppResources() {
    Q_INIT_RESOURCE(quarrion_app);
}

namespace {

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const QString kListeningSuffix = QStringLiteral("【监听中】");

// Said when no clipboard connection can be made at all, with the reason, so that the program
// never claims to listen while it cannot read anything.
QString noClipboardMessage() {
    std::string reason = clipboard::platformBackendError();
    if (reason.empty()) reason = "无法建立剪切板连接";
    return qs(constant::STR_CLIPBOARD_UNAVAILABLE).replace(QStringLiteral("{}"), QString::fromStdString(reason));
}

QFrame* verticalSeparator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

/// The folder of the shipped files. A given folder is a portable program folder: the program
/// reads and writes everything there.
QString programFolder(const QString& given) {
    if (given.isEmpty()) return QString::fromStdU16String(constant::shareFolder().u16string());
    constant::setPortableFolder(std::filesystem::path(given.toStdU16String()));
    return given;
}

} // namespace

MainWindow::MainWindow(QString programDir, BackendFactory factory, Dialogs* dialogs, QWidget* parent)
    : QWidget(parent), programDir_(programFolder(programDir)),
      factory_(factory ? std::move(factory) : BackendFactory(&clipboard::createPlatformBackend)),
      ownDialogs_(dialogs ? nullptr : std::make_unique<WidgetDialogs>()),
      dialogs_(dialogs ? dialogs : ownDialogs_.get()), context_{state_, *this, *dialogs_, *this, programDir_},
      polled_([this] { QMetaObject::invokeMethod(this, &MainWindow::drainPolled, Qt::QueuedConnection); }) {
    initAppResources();
    setObjectName("main");
    initUI();
    initToolTips();
    loadImages();
    setTitle(QString());
    setIcon(0);
    session_ = std::make_unique<SessionMirror>(
        linkTable_->model(), textPanel_->textBox()->document(), state_,
        [this](const QString& failure) { setStatusContent(QLatin1Char(' ') + failure, nullptr, false); });
}

MainWindow::~MainWindow() {
    // Pollers and the reader hand texts to this window: every one must be gone before the window is.
    reader_.reset();
    if (session_) session_->flush();
    if (poller_) poller_->stop();
    for (auto& old : stoppedPollers_)
        old->stop();
    poller_.reset();
    stoppedPollers_.clear();
}

// ---- construction ---------------------------------------------------------------------------

void MainWindow::initUI() {
    const int width = constant::INT_MAIN_WINDOW_WIDTH;
    const int height = constant::INT_MAIN_WINDOW_HEIGHT;
    setFixedSize(width, height);
    setMinimumSize(width, height);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    initUIToolbar();

    auto* frame = new QGroupBox(QStringLiteral("公共设置"), this);
    frame->setObjectName("commonSettingsFrame");
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(4, 2, 4, 2);
    commonSettings_ = new CommonSettingsPanel(context_, frame);
    frameLayout->addWidget(commonSettings_);
    layout->addWidget(frame);
    formatText_->store(commonSettings_->isFormatText());
    connect(commonSettings_, &CommonSettingsPanel::formatTextChanged, this, [this](bool on) {
        formatText_->store(on);
        // A poller waiting for the next change reads again now, as the flag changes what it reads.
        if (poller_) poller_->wake();
    });

    initUITabs();
    layout->addWidget(ctrl_multiSource, 1);
    initUIStatus();
    layout->addWidget(ctrl_textStatus);
}

void MainWindow::initUIToolbar() {
    auto* bar = new QWidget(this);
    bar->setObjectName("toolbar");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    auto button = [&](QToolButton*& target, const char* name, const QString& caption, void (MainWindow::*command)()) {
        target = new QToolButton(bar);
        target->setObjectName(name);
        target->setText(caption);
        target->setAutoRaise(true);
        connect(target, &QToolButton::clicked, this, command);
        row->addWidget(target);
    };
    row->addWidget(verticalSeparator(bar));
    button(ctrl_butNew, "ctrl_butNew", QStringLiteral("新建"), &MainWindow::newCapture);
    button(ctrl_butCapture, "ctrl_butCapture", QStringLiteral("捕获"), &MainWindow::capture);
    row->addWidget(verticalSeparator(bar));
    ctrl_butStart = new QToolButton(bar);
    ctrl_butStart->setObjectName("ctrl_butStart");
    ctrl_butStart->setText(QStringLiteral("开始"));
    ctrl_butStart->setAutoRaise(true);
    connect(ctrl_butStart, &QToolButton::clicked, this, [this] { start(); });
    row->addWidget(ctrl_butStart);
    ctrl_butStop = new QToolButton(bar);
    ctrl_butStop->setObjectName("ctrl_butStop");
    ctrl_butStop->setText(QStringLiteral("停止"));
    ctrl_butStop->setAutoRaise(true);
    connect(ctrl_butStop, &QToolButton::clicked, this, [this] { stop(); });
    row->addWidget(ctrl_butStop);
    row->addWidget(verticalSeparator(bar));
    button(ctrl_butScreen, "ctrl_butScreen", QStringLiteral("筛选"), &MainWindow::screenManager);
    button(ctrl_butSetup, "ctrl_butSetup", QStringLiteral("设置"), &MainWindow::openSetupWindow);
    row->addWidget(verticalSeparator(bar));
    button(ctrl_butAbout, "ctrl_butAbout", QStringLiteral("关于"), &MainWindow::openAbout);
    row->addStretch(1);
    static_cast<QVBoxLayout*>(layout())->addWidget(bar);
}

void MainWindow::initUITabs() {
    ctrl_multiSource = new QTabWidget(this);
    ctrl_multiSource->setObjectName("ctrl_multiSource");

    auto* linkTab = new QWidget(ctrl_multiSource);
    linkTab->setObjectName("linkTab");
    auto* linkLayout = new QVBoxLayout(linkTab);
    linkLayout->setContentsMargins(2, 2, 2, 2);
    rulePanel_ = new RulePanel(context_, linkTab);
    linkTable_ = new LinkTablePanel(context_, linkTab);
    linkTable_->setClipboardWriter([this](std::u32string_view code) {
        clipboard::ClipboardBackend* backend = uiClipboard();
        return backend && clipboard::setClipboard(*backend, code);
    });
    linkLayout->addWidget(rulePanel_);
    linkLayout->addWidget(linkTable_, 1);
    ctrl_multiSource->addTab(linkTab, QStringLiteral(" 链接捕获 "));

    auto* textTab = new QWidget(ctrl_multiSource);
    textTab->setObjectName("textTab");
    auto* textLayout = new QVBoxLayout(textTab);
    textLayout->setContentsMargins(2, 2, 2, 2);
    textPanel_ = new TextPanel(context_, textTab);
    textPanel_->setClipboardFactory(factory_);
    textLayout->addWidget(textPanel_);
    ctrl_multiSource->addTab(textTab, QStringLiteral(" 文本捕获 "));

    // Connected after the tabs exist, so the first tab's initial selection writes no message.
    connect(ctrl_multiSource, &QTabWidget::currentChanged, this, &MainWindow::onClickChangeModel);
}

void MainWindow::initUIStatus() {
    ctrl_textStatus = new QTextEdit(this);
    ctrl_textStatus->setObjectName("ctrl_textStatus");
    ctrl_textStatus->setReadOnly(true);
    ctrl_textStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = ctrl_textStatus->font();
    font.setPointSize(9);
    ctrl_textStatus->setFont(font);
    ctrl_textStatus->setFrameShape(QFrame::Panel);
    ctrl_textStatus->setFrameShadow(QFrame::Raised);
    ctrl_textStatus->setLineWidth(1);
    QPalette palette = ctrl_textStatus->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    ctrl_textStatus->setPalette(palette);
    ctrl_textStatus->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ctrl_textStatus->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ctrl_textStatus->document()->setDocumentMargin(2);
    // Two lines as the area lays them out: a CJK face's lines are a fraction of a pixel taller
    // than its rounded line spacing says.
    QTextDocument sample;
    sample.setDefaultFont(font);
    sample.setDocumentMargin(ctrl_textStatus->document()->documentMargin());
    sample.setPlainText(QStringLiteral("状态\n状态"));
    ctrl_textStatus->setFixedHeight(static_cast<int>(std::ceil(sample.size().height())) +
                                    2 * ctrl_textStatus->frameWidth());
}

void MainWindow::initToolTips() {
    // The commands used most get keys of their own, named in their tooltips.
    auto withKey = [](QToolButton* button, const QKeySequence& key, const QString& tip) {
        button->setShortcut(key);
        return tip + QStringLiteral("\n快捷键：@2%1@2").arg(key.toString(QKeySequence::NativeText));
    };
    createToolTip(ctrl_butNew, withKey(ctrl_butNew, QKeySequence(Qt::CTRL | Qt::Key_N),
                                       QStringLiteral("创建新的捕获任务\n将@2清除@2捕获到的@2数据@2")));
    createToolTip(ctrl_butCapture,
                  withKey(ctrl_butCapture, QKeySequence(Qt::Key_F5), QStringLiteral("@1捕获@1当前剪切板中数据")));
    createToolTip(ctrl_butStart,
                  withKey(ctrl_butStart, QKeySequence(Qt::Key_F9),
                          QStringLiteral("开始进入剪切板@1监听模式@1\n当剪切板内容@2发生变化@2时自动@2捕获@2数据")));
    createToolTip(ctrl_butStop,
                  withKey(ctrl_butStop, QKeySequence(Qt::Key_F10), QStringLiteral("@1停止监听@1剪切板内容")));
    createToolTip(ctrl_butScreen, QStringLiteral("打开@1链接筛选管理@1窗口\n允许修改、添加、删除@2筛选规则@2"));
    createToolTip(ctrl_butSetup, QStringLiteral("打开@1软件设置@1窗口"));
}

void MainWindow::loadImages() {
    struct Entry {
        const char* file;
        const char* button;
    };
    // Toolbar, then the buttons of the link table and the text box, by their control names. A
    // panel that does not have a button (yet) is simply skipped.
    static const Entry entries[] = {
        {"new.png", "ctrl_butNew"},       {"capture.png", "ctrl_butCapture"}, {"start.ico", "ctrl_butStart"},
        {"stop.png", "ctrl_butStop"},     {"screen.ico", "ctrl_butScreen"},   {"setup.ico", "ctrl_butSetup"},
        {"about.png", "ctrl_butAbout"},   {"open.png", "ctrl_butOpen2"},      {"copy.png", "ctrl_butCopy"},
        {"copy.png", "ctrl_butCopy2"},    {"o_c.png", "ctrl_butOpen"},        {"delRep.png", "ctrl_butDelRep"},
        {"delete.png", "ctrl_butDelete"}, {"clean.png", "ctrl_butCleanLink"}, {"clean.png", "ctrl_butClean"},
        {"top.png", "ctrl_butTop"},       {"up.png", "ctrl_butUp"},           {"down.png", "ctrl_butDown"},
        {"bottom.png", "ctrl_butBottom"}, {"text.png", "ctrl_butText"},       {"text.png", "ctrl_butText2"},
        {"excel.png", "ctrl_butExcel"},   {"html.png", "ctrl_butHtml"},       {"undo.png", "ctrl_butUndo"},
    };
    for (const Entry& entry : entries) {
        if (auto* control = findChild<QAbstractButton*>(QString::fromLatin1(entry.button)))
            publicMethods::loadImage(programDir_, QString::fromLatin1(entry.file), control);
    }
    auto tabImage = [this](QTabWidget* tabs, int index, const char* file) {
        if (!tabs || index >= tabs->count()) return;
        const QPixmap image = publicMethods::loadImage(programDir_, QString::fromLatin1(file));
        if (!image.isNull()) tabs->setTabIcon(index, QIcon(image));
    };
    tabImage(ctrl_multiSource, 0, "link.png");
    tabImage(ctrl_multiSource, 1, "text.png");
    auto* multiScreen = findChild<QTabWidget*>(QStringLiteral("ctrl_multiScreen"));
    tabImage(multiScreen, 0, "screen1.png");
    tabImage(multiScreen, 1, "screen2.png");
}

// ---- title, icon, status, tooltips ------------------------------------------------------------

void MainWindow::setTitle(const QString& suffix) {
    setWindowTitle(
        QStringLiteral("%1    ——%2 %3").arg(qs(constant::STR_SOFTWARE_NAME), qs(constant::STR_VERSION_NUMBER), suffix));
}

void MainWindow::setIcon(int model) {
    // The idle icon is built into the program; Qt takes icons from memory, so no temporary file is needed.
    if (model == 0) {
        setWindowIcon(QIcon(QStringLiteral(":/quarrion/quarrion.ico")));
        return;
    }
    const QPixmap listening = publicMethods::loadImage(programDir_, QStringLiteral("start.ico"));
    if (!listening.isNull()) setWindowIcon(QIcon(listening));
}

void MainWindow::setStatusContent(const QString& text, QWidget* embedded, bool cleare) {
    ++statusWrites_;
    publicMethods::setStatusContent(ctrl_textStatus, text, embedded, cleare);
    // A message longer than the status line's two lines is shown whole in a tip.
    QString plain = ctrl_textStatus->toPlainText();
    plain.remove(QChar::ObjectReplacementCharacter);
    publicMethods::setOverflowTip(
        ctrl_textStatus, publicMethods::statusOverflows(ctrl_textStatus), plain, this,
        [this] { return state_.stored.intTipTime; }, 100);
}

void MainWindow::createToolTip(QWidget* control, const QString& text) {
    publicMethods::createToolTip(control, text, this, [this] { return state_.stored.intTipTime; });
}

// ---- commands ---------------------------------------------------------------------------------

clipboard::ClipboardBackend* MainWindow::uiClipboard() {
    if (!uiBackendTried_) {
        uiBackendTried_ = true;
        uiBackend_ = factory_();
    }
    return uiBackend_.get();
}

void MainWindow::capture() {
    // Without any clipboard connection there is nothing to read: say why instead.
    if (!uiClipboard()) {
        setStatusContent(noClipboardMessage());
        return;
    }
    if (!reader_) reader_ = std::make_unique<ClipboardReader>(factory_);
    reader_->request(commonSettings_->isFormatText(), [this](clipboard::ClipboardRead read) {
        // A failed read is the empty text; secret content is never taken in.
        const std::u32string text = read.secret ? std::u32string() : read.text;
        const QString captured = publicMethods::fromU32(text);
        QMetaObject::invokeMethod(this, [this, captured] { handleMethod(captured); }, Qt::QueuedConnection);
    });
}

void MainWindow::start(int info) {
    if (state_.isListening) return;
    if (!uiClipboard()) {
        setStatusContent(noClipboardMessage());
        return;
    }
    if (state_.stored.isAutoCapture == 1 && info == 1) capture();

    reapPollers();
    const quint64 generation = polled_.startGeneration();
    // Each text the poller reads is in the session journal before it waits for dispatch, so a
    // crash loses none of them: the next start dispatches what the journal still holds.
    std::shared_ptr<session::SessionJournal> journal = session_->journal();
    poller_ = std::make_unique<captureClipboard>(
        0.2, factory_, formatText_, [this, generation, journal](std::u32string text) {
            const std::int64_t id = journal ? journal->append(text, pollMode_.load()) : 0;
            enqueuePolled(publicMethods::fromU32(text), generation, id);
        });
    poller_->start();

    state_.isListening = true;
    ctrl_butCapture->setEnabled(false);
    setTitle(kListeningSuffix);
    setIcon(1);
    if (info == 1) setStatusContent(QStringLiteral("已经开始对系统剪切板进行@1监听中@1！"));
}

void MainWindow::stop(int info) {
    if (poller_) {
        poller_->stop();
        stoppedPollers_.push_back(std::move(poller_));
    }
    polled_.stopGeneration();
    reapPollers();
    state_.isListening = false;
    ctrl_butCapture->setEnabled(true);
    setTitle(QString());
    setIcon(0);
    if (info == 1) setStatusContent(QStringLiteral("已对系统剪切板@1停止监听@1！"));
}

void MainWindow::reapPollers() {
    // A stopped poller ends on its own within one poll; only those already ended are joined here,
    // so the user-interface thread never waits for one.
    std::erase_if(stoppedPollers_, [](const std::unique_ptr<captureClipboard>& p) { return p->isFinished(); });
}

void MainWindow::receivePolled(const QString& text, quint64 generation, std::int64_t journalId) {
    if (!polled_.isRunning(generation) || !state_.isListening) {
        session_->dropJournal(journalId);
        return;
    }
    handleMethod(text, journalId);
}

void MainWindow::enqueuePolled(QString text, quint64 generation, std::int64_t journalId) {
    polled_.push(std::move(text), generation, journalId);
}

std::size_t MainWindow::polledWaiting() {
    return polled_.waiting();
}

template <typename F> void MainWindow::dispatchTogether(F dispatch) {
    deferAutoSave_ = true;
    textPanel_->holdLayout();
    dispatch();
    textPanel_->releaseLayout();
    deferAutoSave_ = false;
}

void MainWindow::drainPolled() {
    // The captures waiting now go in back to back for up to a slice of time, with the text box
    // laid out once for all of them; then the events that came meanwhile (a click, a repaint)
    // get their turn. A queue that does not empty (a flood faster than the dispatch) still gets
    // a save every second, so a crash in the middle loses little.
    bool more = false;
    dispatchTogether([&] {
        more = polled_.drain(
            drainSlice_, [this](const PolledQueue::Item& item) { receivePolled(item.text, item.generation, item.journalId); },
            [this](std::int64_t journalId) { session_->dropJournal(journalId); });
    });
    if (more)
        QMetaObject::invokeMethod(this, &MainWindow::drainPolled, Qt::QueuedConnection);
    if (!more || !lastAutoSave_.isValid() || lastAutoSave_.hasExpired(1000)) {
        flushAutoSave();
        lastAutoSave_.start();
    }
}

void MainWindow::drainAllPolled() {
    dispatchTogether([&] {
        polled_.drainAll([this](const PolledQueue::Item& item) { receivePolled(item.text, item.generation, item.journalId); },
                         [this](std::int64_t journalId) { session_->dropJournal(journalId); });
    });
    flushAutoSave();
}

void MainWindow::dispatchLeftovers(const std::vector<session::JournalEntry>& left) {
    if (left.empty()) return;
    dispatchTogether([&] {
        for (const session::JournalEntry& entry : left)
            handleCapture(entry.mode == 1 ? 1 : 0, publicMethods::fromU32(entry.text), entry.id);
    });
    flushAutoSave();
}

void MainWindow::newCapture() {
    if (textPanel_->isEmpty() && linkTable_->rowCount() == 0) return;
    const Dialogs::Answer answer =
        dialogs_->askYesNoCancel(this, QStringLiteral("新建捕获任务"),
                                 QStringLiteral("新建任务后原捕获的信息将全部丢失，是否真的要新建任务？\n"
                                                "建议将捕获到的信息导出到文件中。"));
    if (answer != Dialogs::Answer::Yes) return;
    state_.intTextCounter = 0;
    textPanel_->clearAll();
    linkTable_->clearAll();
}

void MainWindow::onClickChangeModel(int index) {
    state_.intModel = index;
    pollMode_ = index;
    setStatusContent(index == 1 ? QStringLiteral("当前已切换到【@2文本捕获模式@2】")
                                : QStringLiteral("当前已切换到【@2链接捕获模式@2】"));
}

void MainWindow::show() {
    const int written = statusWrites_;
    QStringList faults;
    std::vector<session::JournalEntry> left;
    for (const QString& fault : {initSetup(), restoreSession(left)})
        if (!fault.isEmpty()) faults.append(fault);
    rulePanel_->onChangeScreen();
    dispatchLeftovers(left);
    if (state_.stored.isAutoRun == 1) start();
    // What went wrong at start is said last, after the start's own messages, which would
    // otherwise replace it.
    if (!faults.isEmpty()) setStatusContent(faults.join(QLatin1Char(' ')), nullptr, statusWrites_ == written);
    QWidget::show();
}

void MainWindow::colse() {
    // What the poller handed over is the user's copies: dispatched and saved before the end, and
    // before the settings, which hold the histories those dispatches record.
    if (poller_) {
        poller_->stop();
        drainAllPolled();
    }
    session_->flush();
    // The user is told before the program ends, as nothing else would show that the settings are lost.
    if (const QString failure = saveSetup(); !failure.isEmpty())
        dialogs_->error(this, QStringLiteral("保存设置"),
                        QStringLiteral("软件设置无法保存到 system.db，本次修改的设置不会保留。\n%1").arg(failure));
    if (poller_) stop(0);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    colse();
    event->accept();
}

void MainWindow::screenManager() {
    ScreenManager manager(this, *dialogs_, programDir_, state_.stored.intTipTime);
    connect(&manager, &ScreenManager::closed, rulePanel_, &RulePanel::refreshMultipleScreen);
    manager.exec();
}

void MainWindow::openSetupWindow() {
    SetupDialog dialog(this, &state_, textPanel_ ? textPanel_->textBox() : nullptr, state_.stored.intTipTime);
    dialog.exec();
}

void MainWindow::openAbout() {
    AboutWindow about(this);
    about.showWindow();
}

// ---- dispatch ---------------------------------------------------------------------------------

void MainWindow::handleMethod(const QString& captured, std::int64_t journalId) {
    handleCapture(state_.intModel == 1 ? 1 : 0, captured, journalId);
}

void MainWindow::handleCapture(int mode, const QString& captured, std::int64_t journalId) {
    session_->beginCapture();
    commonSettings_->beginCapture();
    dispatch(mode, captured);
    session_->endCapture(journalId);
    // A preprocessing box that is not valid is named after the capture's own message, which
    // would otherwise replace it.
    const QString faults = commonSettings_->endCapture();
    if (!faults.isEmpty()) setStatusContent(QLatin1Char(' ') + faults, nullptr, false);
}

void MainWindow::dispatch(int mode, const QString& captured) {
    // The text crosses into code points once; every step after works on those.
    std::u32string text = publicMethods::toU32(captured);
    auto before = [this](std::u32string&& t) { return commonSettings_->baseSetupChange(std::move(t), 1); };
    if (mode == 1) {
        text::TextCaptureSteps steps;
        steps.before = before;
        // The steps placed after capture run on text mode's result too, before it is appended.
        steps.after = [this](std::u32string&& t) { return commonSettings_->baseSetupChange(std::move(t), 2); };
        text::TextContent content =
            text::captureText(std::move(text), textPanel_->cleanupOptions(), textPanel_->interceptOptions(),
                              textPanel_->indexOptions(), steps);
        // A keyword or line length that is not valid lets the capture through uncut; the message says which.
        const QString warning = textPanel_->interceptWarningFor(content.error);
        const size_t length = content.text.size();
        std::vector<TextPanel::Appended> appended;
        if (textPanel_->insertTextContent(std::move(content.text), &appended)) {
            for (const TextPanel::Appended& piece : appended)
                session_->textAppended(piece.text, piece.odd);
            setStatusContent(QStringLiteral("已成功追加@1%1@1字的文本信息，累计捕获信息@1%2@1处！")
                                 .arg(length)
                                 .arg(state_.intTextCounter));
            if (!warning.isEmpty()) setStatusContent(QLatin1Char(' ') + warning, nullptr, false);
        } else if (!warning.isEmpty()) {
            setStatusContent(warning);
        }
    } else {
        QString notes;
        const std::optional<int> appended = captureLinks(std::move(text), before, notes);
        if (!appended) return;
        setStatusContent(QStringLiteral("已成功捕获到@1%1@1条链接！双击链接可修改信息。").arg(*appended));
        if (!notes.isEmpty()) setStatusContent(notes, nullptr, false);
        publicMethods::showInterlacedStyle(linkTable_->table());
    }
    autoSaveMode(mode);
    commonSettings_->recordFilterLog();
    commonSettings_->recordReplaceLog();
}

std::optional<int> MainWindow::captureLinks(std::u32string capture,
                                            std::function<std::u32string(std::u32string&&)> before, QString& notes) {
    links::LinkCaptureSteps steps;
    steps.before = std::move(before);
    // Hooks only for steps that are on: extraction then takes the text and each link as they stand.
    if (commonSettings_->hasStage(2))
        steps.hooks.afterCapture = [this](std::u32string_view link) {
            return commonSettings_->baseSetupChange(link, 2);
        };
    if (commonSettings_->hasFilter())
        steps.hooks.filterText = [this](std::u32string_view context) { return commonSettings_->filterText(context); };

    links::RuleChoice choice = links::RuleChoice::Single;
    std::vector<links::LinkRule> rules;
    if (state_.intScreenModel == 0) {
        rules.push_back(rulePanel_->currentRule());
    } else if (state_.stored.listChkValue.empty()) {
        choice = links::RuleChoice::None;
    } else {
        choice = links::RuleChoice::Composite;
        const std::vector<int>& ids = state_.stored.listChkValue;
        std::string error;
        rules = links::readRules(ids, &error);
        if (!error.empty()) notes += QStringLiteral("@1无法读取筛选规则@1：%1").arg(QString::fromStdString(error));
    }
    links::LinkCapture result = links::captureLinks(std::move(capture), choice, rules, steps);
    if (result.outcome == links::LinkCapture::Outcome::InvalidRule) {
        setStatusContent(QStringLiteral("表达式为@2空@2或填写不正确！"));
        return std::nullopt;
    }
    if (result.outcome == links::LinkCapture::Outcome::NoRule) return std::nullopt;
    QStringList skipped;
    for (const std::u32string& name : result.skippedRules)
        skipped.append(publicMethods::fromU32(name));
    if (!skipped.isEmpty())
        notes += QStringLiteral("规则“@1%1@1”的表达式不正确，已跳过。").arg(skipped.join(QStringLiteral("、")));
    if (result.budgetExceeded) notes += QStringLiteral("内容过于复杂，匹配@1超时@1，部分链接或提取码未能提取！");

    // 序号 follows from the row position, as the rows land at the end.
    std::vector<links::LinkRecord> rows;
    rows.reserve(result.hits.size());
    for (links::LinkHit& hit : result.hits)
        rows.push_back({std::move(hit.link), std::move(hit.code), std::move(hit.remark), std::move(hit.ruleName)});
    const int appended = static_cast<int>(rows.size());
    linkTable_->appendRecords(std::move(rows));
    return appended;
}
