#pragma once
// The main window: toolbar, common settings, the link and text tabs, the status line; the capture
// commands and the dispatcher through which every captured text passes.

#include "app/CaptureClipboard.h"
#include "app/ClipboardReader.h"
#include "app/PolledQueue.h"
#include "common/ui/AppContext.h"
#include "settings/SessionStore.h"

#include <QElapsedTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CommonSettingsPanel;
class Dialogs;
class LinkTablePanel;
class QTabWidget;
class QTextEdit;
class QToolButton;
class RulePanel;
class SessionMirror;
class TextPanel;

class MainWindow final : public QWidget, public StatusLine, public CaptureControl {
    Q_OBJECT
public:
    using BackendFactory = captureClipboard::BackendFactory;

    /// `programDir` is a portable program folder that holds everything (empty: the data and share
    /// folders of constant::dataFolder() and shareFolder()).
    /// `factory` makes a clipboard backend for the thread that calls it (the platform's when empty);
    /// `dialogs` answers the questions (the real boxes when null).
    explicit MainWindow(QString programDir, BackendFactory factory = {}, Dialogs* dialogs = nullptr,
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    /// The start sequence: settings and rules loaded, single-rule fields filled, listening started
    /// when AutoStart is on, then the window shown; the caller then runs the event loop.
    void show();
    /// Dispatches one captured text to the mode of the open tab. `journalId` is the capture's
    /// entry in the session journal, taken out as its results are stored (0: none).
    void handleMethod(const QString& text, std::int64_t journalId = 0);
    /// Reads the clipboard once, off this thread, and dispatches the text when the read is done
    /// (successive captures in order).
    void capture();
    void start(int info = 1) override;
    void stop(int info = 1) override;
    /// Empties both collections after asking, when either holds anything.
    void newCapture();
    void onClickChangeModel(int index);
    void setTitle(const QString& suffix);
    /// 0 the idle icon, anything else the listening icon.
    void setIcon(int model = 0);
    /// The close handler: settings saved, poller stopped.
    void colse();

    void setStatusContent(const QString& text, QWidget* embedded = nullptr, bool cleare = true) override;
    /// A tooltip that reads this window's current tip time on every pointer entry.
    void createToolTip(QWidget* control, const QString& text);

    void screenManager();
    void openSetupWindow();
    void openAbout();

    /// A text handed over by the poller of `generation`; dropped unless that poller is the running one.
    void receivePolled(const QString& text, quint64 generation, std::int64_t journalId = 0);
    /// Called on the poller's thread: queues a text for receivePolled, in hand-over order.
    void enqueuePolled(QString text, quint64 generation, std::int64_t journalId = 0);
    /// Texts handed over and not yet dispatched.
    std::size_t polledWaiting();
    /// How long waiting texts are dispatched back to back before the window's own events get a
    /// turn; at least one goes in each turn, so 0 means one a turn.
    void setDrainSlice(std::chrono::nanoseconds slice) { drainSlice_ = slice; }
    /// Generation of the running poller; 0 when not listening.
    quint64 pollerGeneration() const { return polled_.running(); }

    AppState& appState() { return state_; }
    AppContext& context() { return context_; }
    CommonSettingsPanel* commonSettingsPanel() const { return commonSettings_; }
    RulePanel* rulePanel() const { return rulePanel_; }
    LinkTablePanel* linkTablePanel() const { return linkTable_; }
    TextPanel* textPanel() const { return textPanel_; }
    QTextEdit* statusArea() const { return ctrl_textStatus; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void initUI();
    void initUIToolbar();
    void initUITabs();
    void initUIStatus();
    void initToolTips();
    void loadImages();

    // Settings load and save, and auto-save, live in MainWindowSetup.cpp.
    /// The failure to report at start, empty when there was none.
    QString initSetup();
    /// The collections as the last run left them; `left` gets the captures it read and did not
    /// dispatch. The failure to report at start, empty when there was none.
    QString restoreSession(std::vector<session::JournalEntry>& left);
    /// Dispatches those captures, each in the mode it was read in.
    void dispatchLeftovers(const std::vector<session::JournalEntry>& left);
    QString saveSetup();
    /// system.db could be neither opened nor created at start: the run is on defaults, nothing saved.
    bool setupDbFailed_ = false;
    /// Saves the collection of `mode` (0 links, 1 text), now or, while dispatches run together,
    /// once after them.
    void autoSaveMode(int mode);
    /// Runs the auto-saves that dispatches made while captures were waiting, once per mode.
    void flushAutoSave();
    /// Runs `dispatch`, whose captures only note what to save and are laid out in the text box
    /// once, after all of them.
    template <typename F> void dispatchTogether(F dispatch);
    /// Dispatches the texts waiting now for up to a slice of time; then lets the event loop run
    /// before the next slice.
    void drainPolled();
    /// Dispatches every text the running poller has handed over, at once (the close).
    void drainAllPolled();

    /// One capture in `mode` (0 links, 1 text), between the session's and the preprocessing's
    /// begin and end of a capture.
    void handleCapture(int mode, const QString& captured, std::int64_t journalId);
    void dispatch(int mode, const QString& captured);
    /// Link mode of a dispatch, `before` the steps before capture: the number of rows appended, or
    /// nothing when the capture is dropped. `notes` gets what the capture's message should add:
    /// composite rules that were skipped because their expression does not compile, or a rule
    /// table that could not be read.
    std::optional<int> captureLinks(std::u32string capture, std::function<std::u32string(std::u32string&&)> before,
                                    QString& notes);
    /// The clipboard connection of the user-interface thread, made on first use; null without one.
    clipboard::ClipboardBackend* uiClipboard();
    void reapPollers();

    AppState state_;
    QString programDir_;
    BackendFactory factory_;
    std::unique_ptr<Dialogs> ownDialogs_;
    Dialogs* dialogs_;
    AppContext context_;
    std::unique_ptr<clipboard::ClipboardBackend> uiBackend_;
    bool uiBackendTried_ = false;
    std::shared_ptr<std::atomic<bool>> formatText_ = std::make_shared<std::atomic<bool>>(false);

    std::unique_ptr<ClipboardReader> reader_; // the manual capture's reads, made on first use
    std::unique_ptr<captureClipboard> poller_;
    std::vector<std::unique_ptr<captureClipboard>> stoppedPollers_;

    // The hand-over queue. A burst of changes is worked off in slices of time between which the
    // window's own events get their turn, so it keeps answering, and the auto-save (a rewrite of
    // the whole file) runs once after the last waiting capture instead of after each one: the
    // file ends the same.
    PolledQueue polled_;
    std::chrono::nanoseconds drainSlice_ = std::chrono::milliseconds(25);
    bool deferAutoSave_ = false; // dispatches only note what to save
    bool pendingSave_[2] = {};   // per mode (link, text): a deferred auto-save is due
    QElapsedTimer lastAutoSave_; // the last deferred save, while a backlog lasts
    std::unique_ptr<SessionMirror> session_;
    std::atomic<int> pollMode_{0}; // intModel, for the pollers' journal entries
    int statusWrites_ = 0;

    QToolButton* ctrl_butNew = nullptr;
    QToolButton* ctrl_butCapture = nullptr;
    QToolButton* ctrl_butStart = nullptr;
    QToolButton* ctrl_butStop = nullptr;
    QToolButton* ctrl_butScreen = nullptr;
    QToolButton* ctrl_butSetup = nullptr;
    QToolButton* ctrl_butAbout = nullptr;
    QTabWidget* ctrl_multiSource = nullptr;
    QTextEdit* ctrl_textStatus = nullptr;

    CommonSettingsPanel* commonSettings_ = nullptr;
    RulePanel* rulePanel_ = nullptr;
    LinkTablePanel* linkTable_ = nullptr;
    TextPanel* textPanel_ = nullptr;
};
