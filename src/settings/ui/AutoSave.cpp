#include "settings/ui/AutoSave.h"

#include "common/ProgramPath.h"
#include "common/Utf.h"
#include "common/constant.h"
#include "common/ui/AppContext.h"
#include "settings/AutoSave.h"

#include <QDir>

#include <cstdio>
#include <filesystem>

namespace settings {
namespace {

QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

QString runAutoSave(const AppContext& context, const QString& boxText, std::span<const links::LinkRecord> records) {
    return runAutoSave(context, context.state.intModel, boxText, records);
}

QString runAutoSave(const AppContext& context, int mode, const QString& boxText,
                    std::span<const links::LinkRecord> records) {
    AutoSaveInput input;
    input.isAutoSave = context.state.stored.isAutoSave;
    input.intModel = mode;
    // The box is encoded from the widget's own UTF-16, without a conversion or a copy.
    input.textUtf16 =
        std::u16string_view(reinterpret_cast<const char16_t*>(boxText.utf16()), static_cast<size_t>(boxText.size()));
    input.records = records;
    input.folder = constant::dataFolder();
    input.encoding = context.state.stored.strCode;

    const AutoSaveResult result = autoSaveCaptureDatas(input);
    if (!result.failed()) return {};
    std::fprintf(stderr, "auto-save %s: %s\n", utf::pathToU8(result.file).c_str(), result.error.c_str());
    const QString file = QDir::toNativeSeparators(QString::fromStdU16String(result.file.u16string()));
    QString message;
    if (result.status == AutoSaveResult::Status::Unmappable) {
        message = text(constant::STR_AUTO_SAVE_UNMAPPABLE);
        message.replace(message.indexOf(QStringLiteral("{}")), 2, context.state.code());
    } else {
        message = text(constant::STR_AUTO_SAVE_FAILED);
    }
    message.replace(message.indexOf(QStringLiteral("{}")), 2, file);
    return message;
}

} // namespace settings
