#include "links/ExcelExport.h"

#include "common/AtomicFile.h"
#include "common/Utf.h"
#include "common/constant.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <string>
#include <system_error>

namespace publicMethods {
namespace {

// A cell holds at most 32,767 UTF-16 units; the writer refuses longer texts outright, so the
// text is cut to what fits rather than losing the whole workbook.
constexpr size_t kCellLimit = 32767;

std::u32string_view fitCell(std::u32string_view text) {
    if (text.size() <= kCellLimit / 2) return text;
    size_t units = 0, n = 0;
    for (; n < text.size(); ++n) {
        const size_t w = text[n] > 0xFFFF ? 2 : 1;
        if (units + w > kCellLimit) break;
        units += w;
    }
    return text.substr(0, n);
}

bool isHex(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F');
}

// Spreadsheet programs read "_xHHHH_" in a cell as an escaped character; a captured text that holds
// such a run literally gets its underscore escaped ("_x005F_") so it reads back as written.
std::u32string protectEscapes(std::u32string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'_' && i + 6 < text.size() && text[i + 1] == U'x' && isHex(text[i + 2]) && isHex(text[i + 3]) &&
            isHex(text[i + 4]) && isHex(text[i + 5]) && text[i + 6] == U'_')
            out += U"_x005F";
        out += text[i];
    }
    return out;
}

bool fail(const std::filesystem::path& path, const char* what) {
    std::fprintf(stderr, "workbook %s: %s\n", utf::pathToU8(path).c_str(), what);
    return false;
}

// libxlsxwriter opens its output with the C library's narrow fopen: built with MinGW that takes the
// ANSI code page, which cannot spell a Chinese folder on most systems (an MSVC build takes UTF-8).
// On Windows the workbook is therefore written from inside its folder under its ASCII name, which
// every code page spells the same; elsewhere the writer gets the whole UTF-8 path. The export runs
// on the user-interface thread, and no other thread of the program uses relative paths.
class WriterName {
public:
    explicit WriterName(const std::filesystem::path& temp) {
#ifdef _WIN32
        std::error_code ec;
        const std::filesystem::path dir = temp.parent_path();
        if (!dir.empty()) {
            previous_ = std::filesystem::current_path(ec);
            if (!ec) std::filesystem::current_path(dir, ec);
            if (ec) {
                previous_.clear();
                return;
            }
        }
        name_ = utf::pathToU8(temp.filename());
#else
        name_ = utf::pathToU8(temp);
#endif
    }
    ~WriterName() {
        std::error_code ec;
        if (!previous_.empty()) std::filesystem::current_path(previous_, ec);
    }
    WriterName(const WriterName&) = delete;
    WriterName& operator=(const WriterName&) = delete;

    /// Empty when the folder could not be entered.
    const std::string& name() const {
        return name_;
    }

private:
    std::filesystem::path previous_;
    std::string name_;
};

// Writes the whole workbook to `name` (as the writer takes it, see WriterName).
lxw_error writeWorkbook(const std::string& name, size_t rowCount, const ExcelRowSource& rowAt,
                        const std::vector<double>& widths) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows are written in order, so each can be flushed at once
    lxw_workbook* workbook = workbook_new_opt(name.c_str(), &options);
    if (!workbook) return LXW_ERROR_CREATING_XLSX_FILE;
    const std::string sheetName(constant::STR_EXCEL_SHEET_NAME);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheetName.c_str());
    if (!sheet) {
        workbook_close(workbook);
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    }
    for (size_t c = 0; c < widths.size() && c < LXW_COL_MAX; ++c)
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths[c], nullptr);

    std::vector<std::u32string_view> cells;
    std::string utf8;
    lxw_error error = LXW_NO_ERROR;
    for (size_t r = 0; r < rowCount && error == LXW_NO_ERROR; ++r) {
        cells.clear();
        rowAt(r, cells);
        for (size_t c = 0; c < cells.size() && c < LXW_COL_MAX; ++c) {
            if (cells[c].empty()) continue;
            const std::u32string_view cell = fitCell(cells[c]);
            utf8 = cell.find(U"_x") == std::u32string_view::npos ? utf::toU8(cell) : utf::toU8(protectEscapes(cell));
            error = worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), utf8.c_str(),
                                           nullptr);
            if (error != LXW_NO_ERROR) break;
        }
    }
    const lxw_error closed = workbook_close(workbook);
    return error != LXW_NO_ERROR ? error : closed;
}

} // namespace

bool writeExcelDocument(const std::filesystem::path& path, size_t rowCount, const ExcelRowSource& rowAt,
                        const std::vector<double>& widths) {
    if (path.empty() || path.filename().empty()) return fail(path, "no file name");
    if (rowCount > LXW_ROW_MAX) return fail(path, "too many rows");
    // The writer opens the workbook itself, by an ASCII name (see WriterName).
    publicMethods::AtomicFile file(path, publicMethods::AtomicFile::Naming::Ascii);
    if (!file.ok()) return fail(path, file.error().c_str());
    file.handOver();

    lxw_error error = LXW_NO_ERROR;
    {
        const WriterName writerName(file.temporary());
        if (writerName.name().empty()) return fail(path, "cannot enter its folder");
        error = writeWorkbook(writerName.name(), rowCount, rowAt, widths);
    }
    if (error != LXW_NO_ERROR) return fail(path, lxw_strerror(error));
    const publicMethods::WriteResult committed = file.commit();
    if (!committed) return fail(path, committed.error.c_str());
    return true;
}

bool writeExcelDocument(const std::filesystem::path& path, const std::vector<std::vector<std::u32string>>& rows,
                        const std::vector<double>& widths) {
    return writeExcelDocument(
        path, rows.size(),
        [&rows](size_t r, std::vector<std::u32string_view>& cells) {
            for (const auto& cell : rows[r])
                cells.push_back(cell);
        },
        widths);
}

} // namespace publicMethods

namespace links {

bool writeLinkWorkbook(const std::filesystem::path& path, std::span<const LinkRecord> records) {
    std::u32string number;
    const std::vector<double> widths(constant::LIST_INT_EXCEL_WIDTHS.begin(), constant::LIST_INT_EXCEL_WIDTHS.end());
    return publicMethods::writeExcelDocument(
        path, records.size() + 1,
        [&](size_t r, std::vector<std::u32string_view>& cells) {
            if (r == 0) {
                cells.assign(constant::LIST_STR_EXCEL_TITLES.begin(), constant::LIST_STR_EXCEL_TITLES.end());
                return;
            }
            const LinkRecord& record = records[r - 1];
            number.clear();
            for (char c : std::to_string(r))
                number.push_back(static_cast<char32_t>(c));
            cells = {number, record.link, record.code, record.remark, record.type};
        },
        widths);
}

bool saveExcelFile(const std::filesystem::path& path, std::span<const LinkRecord> records) {
    return records.empty() || writeLinkWorkbook(path, records);
}

} // namespace links
