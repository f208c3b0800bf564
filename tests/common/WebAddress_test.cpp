#include "common/WebAddress.h"

#include <gtest/gtest.h>

using publicMethods::webAddressToOpen;

TEST(WebAddressToOpen, WebAddressesPassAndOthersAreRefused) {
    struct Case {
        std::u32string in;
        std::optional<std::u32string> out;
    };
    const std::vector<Case> cases = {
        {U"https://pan.baidu.com/s/1abc", U"https://pan.baidu.com/s/1abc"},
        {U"HTTP://Example.com", U"HTTP://Example.com"},
        {U"ftp://files.example.com/a.zip", U"ftp://files.example.com/a.zip"},
        {U"  http://x.cn/中文  ", U"http://x.cn/中文"},
        {U"pan.baidu.com/s/1abc", U"http://pan.baidu.com/s/1abc"},
        {U"localhost:8080/x", U"http://localhost:8080/x"},
        {U"user@host.com/x", U"http://user@host.com/x"},
        {U"file:///etc/passwd", std::nullopt},
        {U"FILE://server/share", std::nullopt},
        {U"javascript:alert(1)", std::nullopt},
        {U"mailto:a@b.c", std::nullopt},
        {U"C:\\Windows\\System32\\calc.exe", std::nullopt},
        {U"\\\\server\\share\\run.exe", std::nullopt},
        {U"/usr/bin/xterm", std::nullopt},
        {U"./run.sh", std::nullopt},
        {U"~/x", std::nullopt},
        {U"smb://host/share", std::nullopt},
        {U"http:///etc/passwd", std::nullopt},
        {U"http:x.com", std::nullopt},
        {U"https://a.com/\nb", std::nullopt},
        {U"https://a.com/ b", std::nullopt},
        {U"", std::nullopt},
        {U"   ", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string label(c.in.begin(), c.in.end()); // enough to tell the ASCII cases apart
        EXPECT_EQ(webAddressToOpen(c.in), c.out) << label;
    }
}
