#include "settings/AutoSave.h"

#include "common/constant.h"
#include "links/ExcelExport.h"
#include "store/FileHelpers.h"

namespace settings {

AutoSaveResult autoSaveCaptureDatas(const AutoSaveInput& input) {
    AutoSaveResult result;
    if (input.isAutoSave == 0) return result;

    if (input.intModel == 1) {
        result.file = input.folder / constant::STR_AUTO_SAVE_TEXT_FILE;
        const bool utf16 = !input.textUtf16.empty();
        if (!utf16 && input.text.empty()) {
            result.status = AutoSaveResult::Status::Empty;
            return result;
        }
        // The final line feed is encoded after the text rather than appended to a copy of it.
        const publicMethods::WriteResult written =
            utf16 ? publicMethods::saveTextFile(result.file, input.textUtf16, input.encoding, true)
                  : publicMethods::saveTextFile(result.file, input.text, input.encoding, true);
        using WriteStatus = publicMethods::WriteResult::Status;
        result.status = written.status == WriteStatus::Written      ? AutoSaveResult::Status::Saved
                        : written.status == WriteStatus::Unmappable ? AutoSaveResult::Status::Unmappable
                                                                    : AutoSaveResult::Status::Failed;
        result.error = written.error;
        return result;
    }

    result.file = input.folder / constant::STR_AUTO_SAVE_EXCEL_FILE;
    if (input.records.empty()) {
        result.status = AutoSaveResult::Status::Empty;
        return result;
    }
    result.status = links::saveExcelFile(result.file, input.records) ? AutoSaveResult::Status::Saved
                                                                     : AutoSaveResult::Status::Failed;
    if (result.status == AutoSaveResult::Status::Failed) result.error = "the workbook could not be written";
    return result;
}

} // namespace settings
