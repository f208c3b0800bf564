#pragma once
// The program's constants. Texts that the core works on are UTF-32 (U"..."); texts that only
// widgets show are UTF-8 ("..."). Each subsystem keeps its constants in its own section below.

#include <array>
#include <string_view>

namespace constant {

// ---- program ------------------------------------------------------------------------------------
inline constexpr std::string_view STR_SOFTWARE_NAME = "Quarrion";
inline constexpr std::string_view STR_VERSION_NUMBER = "V1.1.0";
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

// ---- histories ------------------------------------------------------------------------------------
inline constexpr int INT_RECORD_COUNT = 15;

// ---- clipboard ------------------------------------------------------------------------------------

// ---- preprocessing ------------------------------------------------------------------------------

// ---- links --------------------------------------------------------------------------------------

// ---- text ---------------------------------------------------------------------------------------

// ---- settings -----------------------------------------------------------------------------------

} // namespace constant
