#include "settings/ui/AutoSave.h"

#include "common/ProgramPath.h"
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
    AutoSaveInput input;
    input.isAutoSave = context.state.isAutoSave;
    input.intModel = context.state.intModel;
    const std::u32string box =
        input.isAutoSave != 0 && input.intModel == 1 ? boxText.toStdU32String() : std::u32string();
    input.text = box;
    input.records = records;
    input.folder = constant::dataFolder();
    input.encoding = context.state.strCode.toStdString();

    const AutoSaveResult result = autoSaveCaptureDatas(input);
    if (!result.failed()) return {};
    std::fprintf(stderr, "auto-save %s: %s\n", result.file.string().c_str(), result.error.c_str());
    const QString file = QDir::toNativeSeparators(QString::fromStdU16String(result.file.u16string()));
    QString message;
    if (result.status == AutoSaveResult::Status::Unmappable) {
        message = text(constant::STR_AUTO_SAVE_UNMAPPABLE);
        message.replace(message.indexOf(QStringLiteral("{}")), 2, context.state.strCode);
    } else {
        message = text(constant::STR_AUTO_SAVE_FAILED);
    }
    message.replace(message.indexOf(QStringLiteral("{}")), 2, file);
    return message;
}

} // namespace settings
