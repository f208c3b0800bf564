// The text panel's work on its text box: the capture pipeline, the append with the joiner and
// the four commands undo, copy, clear and export.
#include "text/ui/TextPanel.h"

#include "clipboard/Clipboard.h"
#include "common/constant.h"
#include "common/ui/AppContext.h"
#include "common/ui/Dialogs.h"
#include "common/ui/ExportDialog.h"
#include "common/ui/OpenFileButton.h"
#include "common/ui/Ucs4.h"
#include "store/FileHelpers.h"
#include "text/TextAssembly.h"
#include "text/TextCleanup.h"
#include "text/ui/HeldTextLayout.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <filesystem>

using publicMethods::fromU32;
using publicMethods::toU32;

namespace {

QString qs(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// "{}" markers of a constant filled in order.
QString fill(std::string_view pattern, const QStringList& values) {
    QString out = qs(pattern);
    for (const QString& v : values) {
        const qsizetype at = out.indexOf(QStringLiteral("{}"));
        if (at < 0) break;
        out.replace(at, 2, v);
    }
    return out;
}

QString warningFor(text::InterceptError error) {
    switch (error) {
    case text::InterceptError::None:
        return {};
    case text::InterceptError::Key1:
        return qs(constant::STR_INTERCEPT_BAD_FIELD).replace("{}", "关键字1");
    case text::InterceptError::Key2:
        return qs(constant::STR_INTERCEPT_BAD_FIELD).replace("{}", "关键字2");
    case text::InterceptError::Length1:
        return qs(constant::STR_INTERCEPT_BAD_LENGTH).replace("{}", "行长度1");
    case text::InterceptError::Length2:
        return qs(constant::STR_INTERCEPT_BAD_LENGTH).replace("{}", "行长度2");
    }
    return {};
}

QTextCharFormat pieceFormat(bool odd) {
    QTextCharFormat format;
    if (odd) format.setBackground(QColor(qs(constant::STR_COLOR_BACKGROUP_TABLE)));
    return format;
}

} // namespace

template <typename F> void TextPanel::writable(F change) {
    const bool readOnly = ctrl_textDatas->isReadOnly();
    if (readOnly) ctrl_textDatas->setReadOnly(false);
    change();
    if (readOnly) ctrl_textDatas->setReadOnly(true);
}

QString TextPanel::getTextContent(const QString& captured) {
    return fromU32(getTextContent(toU32(captured)));
}

std::u32string TextPanel::getTextContent(std::u32string_view captured) {
    auto result = text::getTextContent(captured, cleanupOptions(), interceptOptions(), indexOptions());
    interceptWarning_ = warningFor(result.error);
    return std::move(result.text);
}

QString TextPanel::interceptWarningFor(text::InterceptError error) {
    return warningFor(error);
}

bool TextPanel::insertTextContent(const QString& captured) {
    return insertTextContent(toU32(captured));
}

bool TextPanel::insertTextContent(std::u32string captured, std::vector<Appended>* appended) {
    QTextDocument* doc = ctrl_textDatas->document();
    // The content's last character; a paragraph end is the line feed of the plain text.
    char32_t lastChar = 0;
    if (doc->characterCount() > 1) {
        const QChar c = doc->characterAt(doc->characterCount() - 2);
        lastChar = c == QChar::ParagraphSeparator || c == QChar::LineFeed ? U'\n' : (c.isNull() ? U' ' : c.unicode());
    }
    if (captured.find(U'\r') != std::u32string::npos) captured = text::boxLineBreaks(captured);
    const auto plan = text::planInsertTextContent(std::move(captured), ctrl_comConnectModel->currentIndex(),
                                                  text::boxLineBreaks(toU32(ctrl_textSeparator->text())), lastChar,
                                                  context_.state.intTextCounter);
    if (plan.empty()) return false;
    // A cursor's edits do not depend on the box being read-only, and switching that would lay
    // the box out each time. One edit block is one step of the undo history: the joiner and the
    // text of this capture. The end cursor stays at the end as text goes in; moving a cursor
    // outside an edit block would lay out the paragraph it lands in.
    endCursor_.beginEditBlock();
    endCursor_.movePosition(QTextCursor::End);
    for (const auto& piece : plan) {
        QString text = fromU32(piece.text);
        endCursor_.insertText(text, pieceFormat(piece.odd));
        if (appended) appended->push_back({std::move(text), piece.odd});
    }
    endCursor_.endEditBlock();
    ++context_.state.intTextCounter;
    return true;
}

QString TextPanel::textContent() const {
    return ctrl_textDatas->toPlainText();
}
bool TextPanel::isEmpty() const {
    return ctrl_textDatas->document()->isEmpty();
}

void TextPanel::clearAll() {
    writable([this] {
        ctrl_textDatas->clear();
        ctrl_textDatas->document()->clearUndoRedoStacks();
    });
    context_.state.intTextCounter = 0;
}

void TextPanel::holdLayout() {
    layout_->hold();
}
void TextPanel::releaseLayout() {
    layout_->release();
}

void TextPanel::setClipboardFactory(BackendFactory factory) {
    clipboardFactory_ = std::move(factory);
    clipboard_.reset();
}

void TextPanel::undoTextBox() {
    // Text the box started with (the last run's, restored) has no step to go back to.
    if (context_.state.intTextCounter <= 0 || !ctrl_textDatas->document()->isUndoAvailable()) return;
    writable([this] { ctrl_textDatas->document()->undo(); });
    --context_.state.intTextCounter;
    status(QStringLiteral("已恢复到上一次捕获的状态！"));
}

void TextPanel::copyTextBox() {
    const bool listening = context_.state.isListening;
    if (listening) context_.capture.stop(0);
    if (!clipboard_) clipboard_ = clipboardFactory_ ? clipboardFactory_() : clipboard::createPlatformBackend();
    const bool copied = clipboard_ && clipboard::setClipboard(*clipboard_, toU32(textContent()));
    // Listening goes on either way: a failed copy must not leave the user without it.
    if (listening) context_.capture.start(0);
    status(copied ? QStringLiteral("已将文本框内的@2捕获内容@2复制到剪切板中。") : qs(constant::STR_COPY_TEXT_FAILED));
}

void TextPanel::cleanTextBox() {
    if (isEmpty()) return;
    const auto answer = context_.dialogs.askYesNoCancel(
        this, QStringLiteral("清空捕获文本内容"),
        QStringLiteral("已捕获到的内容将会丢失且无法撤消，是否仍要清空？\n建议将捕获到的信息导出到文件中。"));
    if (answer != Dialogs::Answer::Yes) return;
    clearAll();
    status(QStringLiteral("已将文本框的内容清空。"));
}

void TextPanel::exportTextBox() {
    if (isEmpty()) {
        status(QStringLiteral("请先捕获到内容后再导出。"));
        return;
    }
    const QString path = publicMethods::getExportFilepath(context_.dialogs, this, 0);
    if (path.isEmpty()) return;
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const QString content = textContent();
    const auto result = publicMethods::saveTextFile(
        std::filesystem::path(path.toStdU16String()),
        std::u16string_view(reinterpret_cast<const char16_t*>(content.utf16()), static_cast<size_t>(content.size())),
        context_.state.stored.strCode, true);
    switch (result.status) {
    case publicMethods::WriteResult::Status::Written:
        context_.status.setStatusContent(QStringLiteral("已成功将捕获的内容保存到“@2%1@2”文件中。").arg(shown),
                                         publicMethods::openFileButton(shown));
        break;
    case publicMethods::WriteResult::Status::Unmappable:
        status(fill(constant::STR_EXPORT_UNMAPPABLE, {context_.state.code(), shown}));
        break;
    case publicMethods::WriteResult::Status::Failed:
        status(fill(constant::STR_EXPORT_FAILED, {shown}));
        break;
    }
}
