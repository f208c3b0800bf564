#pragma once
// Auto-save after a capture: text mode's box to record.txt, link mode's table to record.xlsx, in
// the program's folder. The caller gathers the collection; this decides what is written.

#include "links/LinkRecord.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace settings {

struct AutoSaveInput {
    int isAutoSave = 1;                         // 0 turns auto-save off
    int intModel = 0;                           // 1 text mode, anything else link mode
    std::u32string_view text;                   // the text box (text mode)
    std::u16string_view textUtf16;              // or the text box as the widget holds it, used when set
    std::span<const links::LinkRecord> records; // the link table (link mode)
    std::filesystem::path folder;               // the program's folder
    std::string encoding = "UTF-8";             // for record.txt
};

struct AutoSaveResult {
    enum class Status {
        Off,        // auto-save is off: nothing touched
        Empty,      // the collection is empty: the last saved file stays
        Saved,      // the file was rewritten
        Unmappable, // record.txt: the encoding cannot represent the text; the old file stays
        Failed,     // the file could not be written; the old file stays
    };
    Status status = Status::Off;
    std::filesystem::path file; // the file written or meant (empty for Off)
    std::string error;          // why, when not saved

    bool failed() const { return status == Status::Unmappable || status == Status::Failed; }
};

/// autoSaveCaptureDatas: rewrites the whole file of the current mode from its collection. The
/// box's text is written followed by one line feed (CR LF in the file).
AutoSaveResult autoSaveCaptureDatas(const AutoSaveInput& input);

} // namespace settings
