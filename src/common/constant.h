#pragma once
// The program's constants. Texts that the core works on are UTF-32 (U"..."); texts that only
// widgets show are UTF-8 ("..."). Each subsystem keeps its constants in its own section below.

#include "common/Version.h"

#include <array>
#include <string_view>

namespace constant {

// ---- program ------------------------------------------------------------------------------------
inline constexpr std::string_view STR_SOFTWARE_NAME = "Quarrion";
inline constexpr std::string_view STR_IMAGES_DIR = "images";
inline constexpr std::string_view STR_README_FILENAME = "readme.txt";
inline constexpr std::string_view STR_EMREAD_FILENAME = "meread.txt";
inline constexpr std::string_view STR_SETUP_DB = "system.db";
inline constexpr std::string_view STR_SETUP_TABLE = "setup";
inline constexpr std::string_view STR_SCREEN_TABLE = "screen";
inline constexpr std::string_view STR_AUTO_SAVE_TEXT_FILE = "record.txt";
inline constexpr std::string_view STR_AUTO_SAVE_EXCEL_FILE = "record.xlsx";
inline constexpr std::string_view STR_HTML_TEMPLATE_FILE = "Template.html";

// ---- main window ---------------------------------------------------------------------------------
inline constexpr int INT_MAIN_WINDOW_WIDTH = 685;
inline constexpr int INT_MAIN_WINDOW_HEIGHT = 550;
// Background of the tag "ODD": every second capture in the text box.
inline constexpr std::string_view STR_COLOR_BACKGROUP_TABLE = "#CCCCCC";

// ---- histories ------------------------------------------------------------------------------------
inline constexpr int INT_RECORD_COUNT = 15;

// ---- clipboard ------------------------------------------------------------------------------------
inline constexpr std::string_view STR_HTML_FORMAT_NAME = "HTML Format";
// An HTML read gives up after this many attempts, or once this much time has gone by, whichever
// comes first, so a clipboard that stays busy never stalls a capture.
inline constexpr int INT_HTML_READ_ATTEMPTS = 50;
inline constexpr int INT_HTML_READ_BUDGET_MS = 1000;
// The pause after an access-denied failure is drawn uniformly from [0, 1) divided by this, in seconds.
inline constexpr int INT_HTML_RETRY_DIVISOR = 50;
inline constexpr std::string_view STR_CLIPBOARD_ERROR_LINE = "ERROR in Clipboard section of readcomments: %s";

// ---- preprocessing ------------------------------------------------------------------------------
// Removed by the filter's fixed entries "过滤中文字符" / "过滤汉字及中文字符"; no ASCII in it.
inline constexpr std::u32string_view STR_CHINESE_PUNCTUATION =
    U"＂＃＄％＆＇（）＊＋，－／：；＜＝＞＠［＼］＾＿｀｛｜｝～｟｠｢｣､\u3000"
    U"、〃〈〉《》「」『』【】〔〕〖〗〘〙〚〛〜〝〞〟〰〾〿–—‘’‛“”„‟…‧﹏﹑﹔·！？｡。";
// The fixed entries that always stand first in the filter drop-down.
inline constexpr std::array<std::u32string_view, 3> STRS_FILTERS_MODLE = {U"过滤汉字", U"过滤中文字符",
                                                                           U"过滤汉字及中文字符"};
// Character lists that restrict the width conversions; some members lie outside the convertible
// range on purpose: the lists are also shown to the user as they stand.
inline constexpr std::u32string_view STR_FULL_ANGLE_NUMBER = U"１２３４５６７８９０";
inline constexpr std::u32string_view STR_FULL_ANGLE_LETTER01 = U"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ";
inline constexpr std::u32string_view STR_FULL_ANGLE_LETTER02 = U"ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ";
inline constexpr std::u32string_view STR_FULL_ANGLE_HYPERLINK = U"＝＋－——～！＠＃￥％＆？＼／。·∶＇＂｜";
inline constexpr std::u32string_view STR_FULL_ANGLE_CONNECT = U"＝＋－——～＼／·∶＇＂｜…（）［］｛｝＊\u3000";
inline constexpr std::u32string_view STR_FULL_ANGLE_PUNCTUATION =
    U"。，、；：？！…—·ˉ¨＇｀＂∶．＠＃￥％＆＊（）［］｛｝\u3000";
inline constexpr std::u32string_view STR_HALF_ANGLE_PUNCTUATION = U" ,.;:\"[]{}-=+()<>?`~!@#$%&*_|";
// The HTML entity table: three parallel lists; an empty name means the character has none.
inline constexpr std::array<char32_t, 33> LIST_STR_HTML_CHARS = {
    U'&', U' ', U'\u3000', U'<', U'>', U'"', U'#', U'$', U'%', U'@', U'(', U')', U'*', U'+', U',', U'-', U'.',
    U'/', U':',  U';',      U'?', U'=', U'[', U'\\', U']', U'^', U'{', U'|', U'}', U'~', U'\u00A9', U'\u00AE', U'\''};
inline constexpr std::array<std::u32string_view, 33> LIST_STR_HTML_ESCAPE_NAMES = {
    U"&amp;", U"&nbsp;", U"&emsp;", U"&lt;", U"&gt;", U"&quot;", U"", U"", U"", U"", U"",
    U"",      U"",       U"",       U"",     U"",     U"",       U"", U"", U"", U"", U"",
    U"",      U"",       U"",       U"",     U"",     U"",       U"", U"", U"&copy;", U"&reg;", U""};
inline constexpr std::array<std::u32string_view, 33> LIST_STR_HTML_ESCAPE_CODES = {
    U"&#38;", U"&#160;", U"&#8195;", U"&#60;", U"&#62;", U"&#34;", U"&#35;", U"&#36;", U"&#37;",
    U"&#64;", U"&#40;",  U"&#41;",   U"&#42;", U"&#43;", U"&#44;", U"&#45;", U"&#46;", U"&#47;",
    U"&#58;", U"&#59;",  U"&#63;",   U"&#61;", U"&#91;", U"&#92;", U"&#93;", U"&#94;", U"&#123;",
    U"&#124;", U"&#125;", U"&#126;", U"&#169;", U"&#174;", U"&#39;"};


// ---- links --------------------------------------------------------------------------------------
// Where a code or password is looked for, by the value stored in a rule's excLocat / pwLocat.
inline constexpr std::array<std::string_view, 3> LIST_STR_COMBOBOX_LOCAT = {"自动", "链接前", "链接后"};
// Remark modes, by the value stored in a rule's remarks column.
inline constexpr std::array<std::string_view, 10> LIST_STR_COMBOBOX_REMARKS = {
    "无", "前一行", "前两行", "前三行", "后一行", "后两行", "后三行", "同行，链接前", "同行，链接后", "同行，前＋后"};
// What "*" in a rule expression stands for.
inline constexpr std::u32string_view STR_WILDCARD_PATTERN = U"[^\\s]+";
// Characters around a link that are searched for its extraction code and its archive password.
inline constexpr int INT_CODE_WINDOW = 100;
inline constexpr int INT_PASSWORD_WINDOW = 200;
inline constexpr std::u32string_view STR_PASSWORD_PREFIX = U"解压密码：";
// The composite panel: check boxes per row, and the display length after which the next one starts.
inline constexpr int INT_SCREEN_COLUMN_COUNT = 3;
inline constexpr int INT_SCREEN_COLUMN_LENGHT = 22;
// The rule name of the single-rule panel's custom entry.
inline constexpr std::u32string_view STR_CUSTOM_RULE_NAME = U"自定义";
// Marks of the HTML export template, in this order: index, link, code cell, remark, type, loop start, loop end.
inline constexpr std::array<std::u32string_view, 7> LIST_STR_HTML_INFOS = {
    U"[@INDEX]", U"[@LINK]", U"[@CODE]", U"[@NOTE]", U"[@TYPE]", U"[@LOOP->]", U"[@<-LOOP]"};
// Titles and column widths of the link workbook.
inline constexpr std::array<std::u32string_view, 5> LIST_STR_EXCEL_TITLES = {U"序号", U"链接", U"提取码", U"备注", U"类型"};
inline constexpr std::array<double, 5> LIST_INT_EXCEL_WIDTHS = {5, 50, 7, 30, 15};
inline constexpr std::string_view STR_EXCEL_SHEET_NAME = "链接捕获记录";
// Status line of the link exports ({} the full path of the file, or the encoding then the path).
inline constexpr std::string_view STR_EXPORT_NO_LINKS = "未发现存在捕获的链接！";
inline constexpr std::string_view STR_EXPORT_DONE = "已成功将链接导出到“@2{}@2”文件中！";
inline constexpr std::string_view STR_EXPORT_HTML_DONE = "已成功将链接导出到“@2{}@2”网页文件中！";
inline constexpr std::string_view STR_EXPORT_NO_TEMPLATE = "未发现网页模板文件：“@2{}@2”";
inline constexpr std::string_view STR_EXPORT_TEMPLATE_UNREADABLE = "无法读取网页模板文件：“@1{}@1”";
inline constexpr std::string_view STR_EXPORT_FAILED = "导出失败：无法写入“@1{}@1”文件！";
inline constexpr std::string_view STR_EXPORT_UNMAPPABLE = "导出失败：编码“@1{}@1”无法表示其中的某些字符，未写入“@2{}@2”文件！";
// Caption of the button after an export message that opens the file just written.
inline constexpr std::string_view STR_OPEN_FILE_BUTTON = " 打开 ";
// No clipboard connection could be made at all (no X display, e.g. Wayland without XWayland).
inline constexpr std::string_view STR_CLIPBOARD_UNAVAILABLE = "无法访问系统剪切板：{}";
inline constexpr std::string_view STR_NO_X_DISPLAY = "未设置 DISPLAY，找不到 X 显示（Wayland 桌面需要 XWayland）";
// Suggestions of the rule editor's keyword drop-downs; the user may type anything else.
inline constexpr std::array<std::string_view, 5> LIST_STR_COMBOBOX_EXTRACTION_CODE = {
    "", "提取码|密码", "提取密码|提取码|密码", "提取码", "密码"};
inline constexpr std::array<std::string_view, 5> LIST_STR_COMBOBOX_PASSWORD = {"", "解压|密码", "解压密码|密码|解压",
                                                                               "解压密码", "密码"};

// ---- text ---------------------------------------------------------------------------------------
inline constexpr std::array<std::string_view, 4> LIST_STR_COMBOBOX_CONNECT = {"直接连接", "确保换行", "添加空行",
                                                                               "插入字符"};
inline constexpr std::array<std::string_view, 9> LIST_STR_COMBOBOX_INDEX = {
    "无序号", "第1章", "第一章", "第壹章", "第１章", "1.", "一、", "(一)、", "1) ."};
inline constexpr std::array<std::string_view, 11> LIST_STR_COMBOBOX_INTERCEPT = {
    "无筛选",           "关键字后内容",     "关键字前内容",     "关键字间内容(单个)", "关键字间内容(多个)",
    "含关键字行",       "不含关键字行",     "行字符长度小于 <", "行字符长度大于 >",   "行字符长度等于 =",
    "行字符长度介于 n~N"};
inline constexpr std::array<std::string_view, 4> LIST_STR_COMBOBOX_INTERCEPT_HANDLE = {
    "全不匹配时取空值", "全不匹配时取原值", "半匹配时取空值", "半匹配时部分筛选"};
inline constexpr std::array<std::string_view, 4> LIST_STR_COMBOBOX_INCLUDE_HANDLE = {"含关键字", "不含关键字",
                                                                                      "仅含关键字1", "仅含关键字2"};
// Status line: a capture passed through uncut because a setting of the interception is not valid
// ({} the field's caption); the text box's copy could not be written to the clipboard.
inline constexpr std::string_view STR_INTERCEPT_BAD_FIELD =
    "“@1{}@1”的表达式格式不正确，本次捕获的内容未经筛选。";
inline constexpr std::string_view STR_INTERCEPT_BAD_LENGTH = "“@1{}@1”不是整数，本次捕获的内容未经筛选。";
inline constexpr std::string_view STR_COPY_TEXT_FAILED = "@1复制失败@1：剪切板正被其他程序占用，请稍后再试。";

// ---- settings -----------------------------------------------------------------------------------
inline constexpr std::string_view STR_CONVER_CODE = "UTF-8";
inline constexpr std::string_view STR_DATADASS_CREATE_TABLE_SETUP =
    "CREATE TABLE IF NOT EXISTS {} (id Integer primary key autoincrement , name Text , value Text )";
inline constexpr std::string_view STR_DATADASS_CREATE_TABLE_SCREEN =
    "CREATE TABLE IF NOT EXISTS {} (id Integer primary key autoincrement , name Text , expression Text , "
    "extraction Text , password Text , excLocat Integer , pwLocat Integer , domain Text , remarks Integer , "
    "sort Integer , note Text )";
// The encodings the settings dialog offers for written text files.
inline constexpr std::array<std::string_view, 6> LIST_STR_TEXT_CODES = {"UTF-8", "GB2312", "GB18030",
                                                                        "GBK",   "BIG5",   "UTF-16"};
// Status line: system.db could be neither opened nor created at start.
inline constexpr std::string_view STR_SETUP_DB_FAILED =
    "@1无法打开或创建设置数据库 system.db@1，本次使用默认设置运行，设置不会被保存。";
// The store of the window's collections between runs, beside system.db.
inline constexpr std::string_view STR_SESSION_DB = "session.db";
// Status line: the session store could not be used ({} the reason).
inline constexpr std::string_view STR_SESSION_DB_FAILED =
    "@1无法使用会话数据库 session.db@1（{}），本次捕获的内容在重新启动后不会恢复。";
// Message box of a second start on a data folder where the program already runs.
inline constexpr std::string_view STR_ALREADY_RUNNING_TITLE = "Quarrion";
inline constexpr std::string_view STR_ALREADY_RUNNING =
    "Quarrion 已经在运行：同一个数据文件夹只能运行一个 Quarrion，请使用已打开的窗口。";
// Status line: a link that is not a web address was not opened ({} the link).
inline constexpr std::string_view STR_OPEN_WEB_REFUSED = "只打开 http、https、ftp 网页地址，已拒绝打开：@1{}@1";
// The settings dialog.
inline constexpr int INT_SETUP_WINDOW_WIDTH = 230;
inline constexpr int INT_SETUP_WINDOW_HEIGHT = 225;
inline constexpr std::string_view STR_SETUP_WINDOW_TITLE = "软件设置";
inline constexpr const auto& LIST_TEXT_CODE = LIST_STR_TEXT_CODES;
inline constexpr int INT_TIPTIME_MIN = 1;
inline constexpr int INT_TIPTIME_MAX = 60;
// The tooltip time shown when tooltips are off or the spin box holds no number.
inline constexpr int INT_TIPTIME_DEFAULT = 8;
// The read-me window (650 x 455) and the About window.
inline constexpr int INT_WINDOW_WIDTH = 650;
inline constexpr int INT_WINDOW_HEIGHT = 455;
// The About window's download page and its access code; the QR code is made from the address at
// build time (cmake/QuarrionAssets.cmake), so change both together.
inline constexpr std::string_view STR_DOWNLOAD_ADDRESS = "https://quarrion.example.com/download";
inline constexpr std::string_view STR_DOWNLOAD_CODE = "qrrn";
// Save dialog of the exports: title "保存为{}", proposed name "捕获数据.{}".
inline constexpr std::string_view STR_EXPORT_TITLE = "保存为{}";
inline constexpr std::string_view STR_EXPORT_FILENAME = "捕获数据.{}";
// The last entry of the single-rule list, whose id in listIds is 0.
inline constexpr std::string_view STR_CUSTOM_SCREEN = "【自定义规则】";
// Status line: an auto-save after a capture could not be written ({} the file, or the encoding then the file).
inline constexpr std::string_view STR_AUTO_SAVE_FAILED = "自动保存失败：无法写入“@1{}@1”文件！";
inline constexpr std::string_view STR_AUTO_SAVE_UNMAPPABLE =
    "自动保存失败：编码“@1{}@1”无法表示其中的某些字符，未写入“@2{}@2”文件！";

} // namespace constant
