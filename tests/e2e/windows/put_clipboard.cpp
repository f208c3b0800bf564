// Puts a file's text on the Windows clipboard the way another program would, for the end-to-end
// test under Wine:
//   put_clipboard text FILE   the file's UTF-8 text as CF_UNICODETEXT
//   put_clipboard html FILE   the file's UTF-8 HTML as "HTML Format" only (no text beside it)
// The clipboard keeps the data after this program ends.
#include "clipboard/CfHtmlWrap.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

HGLOBAL copyToGlobal(const void* data, size_t bytes) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return nullptr;
    std::memcpy(GlobalLock(memory), data, bytes);
    GlobalUnlock(memory);
    return memory;
}

bool open() {
    // Another program may hold the clipboard for a moment.
    for (int i = 0; i < 50; ++i) {
        if (OpenClipboard(nullptr)) return true;
        Sleep(100);
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "text") != 0 && std::strcmp(argv[1], "html") != 0)) {
        std::fprintf(stderr, "usage: put_clipboard text|html FILE\n");
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "put_clipboard: cannot read %s\n", argv[2]);
        return 1;
    }
    UINT format = 0;
    HGLOBAL memory = nullptr;
    if (std::strcmp(argv[1], "text") == 0) {
        const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
        std::wstring wide(static_cast<size_t>(units), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), units);
        format = CF_UNICODETEXT;
        memory = copyToGlobal(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    } else {
        const std::string html = clipboard::wrapAsCfHtml(utf8, "about:blank");
        format = RegisterClipboardFormatW(L"HTML Format");
        memory = copyToGlobal(html.c_str(), html.size() + 1);
    }
    if (!memory || !format || !open()) {
        std::fprintf(stderr, "put_clipboard: the clipboard cannot be opened\n");
        return 1;
    }
    EmptyClipboard();
    const bool set = SetClipboardData(format, memory) != nullptr;
    CloseClipboard();
    if (!set) {
        GlobalFree(memory);
        std::fprintf(stderr, "put_clipboard: SetClipboardData failed (%lu)\n", GetLastError());
        return 1;
    }
    return 0;
}
