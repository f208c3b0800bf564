#include "../settings/TempFolder.h"

#include "common/Utf.h"
#include "store/FileHelpers.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>

using namespace publicMethods;
using Status = WriteResult::Status;

namespace {

/// Runs a shell command and gives its standard output (the independent reader: iconv).
std::string run(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> buffer;
    size_t n;
    while (pipe && (n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        out.append(buffer.data(), n);
    return out;
}

// iconv is a Linux program, which a Windows build cannot start.
#ifdef _WIN32
#define SKIP_WITHOUT_ICONV() GTEST_SKIP() << "iconv (Linux) is not reachable from Windows"
#else
#define SKIP_WITHOUT_ICONV() (void)0
#endif

std::string iconvToUtf8(const std::filesystem::path& file, const std::string& from) {
    return run("iconv -f " + from + " -t UTF-8 '" + file.string() + "' 2>/dev/null");
}

std::string iconvFromUtf8(const std::string& utf8, const std::string& to, const TempFolder& folder) {
    TempFolder::write(folder / "in.txt", utf8);
    return run("iconv -f UTF-8 -t " + to + " '" + (folder / "in.txt").string() + "'");
}

} // namespace

TEST(SaveTextFile, EachEncodingIsReadBackByIconv) {
    SKIP_WITHOUT_ICONV();
    TempFolder folder;
    // Characters that all six encodings can hold (中文 exist in both GB2312 and BIG5).
    const std::u32string text = U"中文abc\n第二行 \"引用\" 'x'\n";
    const std::string expected = utf::toU8(U"中文abc\r\n第二行 \"引用\" 'x'\r\n");
    for (const char* encoding : {"UTF-8", "GB2312", "GB18030", "GBK", "BIG5", "UTF-16"}) {
        const auto file = folder / (std::string(encoding) + ".txt");
        ASSERT_TRUE(saveTextFile(file, text, encoding)) << encoding;
        EXPECT_EQ(iconvToUtf8(file, encoding), expected) << encoding;
    }
    EXPECT_EQ(TempFolder::read(folder / "UTF-8.txt").substr(0, 3), "\xE4\xB8\xAD") << "no byte-order mark";
}

// Texts much longer than the pieces the encoder works in, with line feeds, a character outside
// the Basic Multilingual Plane and an unmappable one far from the start, from UTF-32 and UTF-16.
TEST(SaveTextFile, LongTextsAreEncodedWholeFromEitherForm) {
    SKIP_WITHOUT_ICONV();
    TempFolder folder;
    std::u32string text;
    for (int i = 0; text.size() < 300000; ++i)
        text += U"第" + utf::toU32(std::to_string(i)) + U"行 text \U00020BB7\n";
    std::u16string text16 = utf::toU16(text);
    std::string expected = utf::toU8(text);
    for (size_t at = expected.find('\n'); at != std::string::npos; at = expected.find('\n', at + 2))
        expected.insert(at, 1, '\r');
    for (const char* encoding : {"UTF-8", "GB18030", "UTF-16"}) {
        const auto file32 = folder / (std::string(encoding) + "-32.txt");
        const auto file16 = folder / (std::string(encoding) + "-16.txt");
        ASSERT_TRUE(saveTextFile(file32, text, encoding)) << encoding;
        ASSERT_TRUE(saveTextFile(file16, text16, encoding, true)) << encoding;
        EXPECT_TRUE(iconvToUtf8(file32, encoding) == expected) << encoding;
        EXPECT_TRUE(iconvToUtf8(file16, encoding) == expected + "\r\n") << encoding;
    }
    // An unpaired surrogate of a widget's text is written as U+FFFD.
    ASSERT_TRUE(saveTextFile(folder / "s.txt", std::u16string(u"a\xD800z"), "UTF-8"));
    EXPECT_EQ(TempFolder::read(folder / "s.txt"), "a\xEF\xBF\xBDz");

    const auto file = folder / "keep.txt";
    TempFolder::write(file, "previous");
    text16 += u"體";
    EXPECT_EQ(saveTextFile(file, text16, "GB2312").status, Status::Unmappable);
    EXPECT_EQ(TempFolder::read(file), "previous");
}

TEST(SaveTextFile, LineFeedsBecomeCrLfAndNothingElseChanges) {
    TempFolder folder;
    ASSERT_TRUE(saveTextFile(folder / "a.txt", U"abc\n"));
    EXPECT_EQ(TempFolder::read(folder / "a.txt"), "abc\r\n");
    ASSERT_TRUE(saveTextFile(folder / "b.txt", U"a\r\nb\rc", "UTF-8"));
    EXPECT_EQ(TempFolder::read(folder / "b.txt"), "a\r\r\nb\rc");
}

TEST(SaveTextFile, Utf16IsLittleEndianWithAMark) {
    TempFolder folder;
    ASSERT_TRUE(saveTextFile(folder / "u.txt", U"a\n中", "UTF-16"));
    EXPECT_EQ(TempFolder::read(folder / "u.txt"), std::string("\xFF\xFE"
                                                              "a\0\r\0\n\0\x2D\x4E",
                                                              10));
}

TEST(SaveTextFile, FailuresKeepThePreviousFileAndLeaveNoTemporary) {
    TempFolder folder;
    const auto file = folder / "keep.txt";
    TempFolder::write(file, "previous");
    const size_t entries = folder.entryCount();

    WriteResult r = saveTextFile(file, U"中文 then 體 outside GB2312", "GB2312");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.status, Status::Unmappable);
    r = saveTextFile(file, U"emoji 😀", "BIG5");
    EXPECT_EQ(r.status, Status::Unmappable);
    r = saveTextFile(file, U"text", "NO-SUCH-ENCODING");
    EXPECT_EQ(r.status, Status::Failed);
    EXPECT_EQ(TempFolder::read(file), "previous");
    EXPECT_EQ(folder.entryCount(), entries);

    // A target that cannot be replaced, and a folder that does not exist.
    std::filesystem::create_directory(folder / "dir");
    EXPECT_EQ(saveTextFile(folder / "dir", U"x").status, Status::Failed);
    EXPECT_EQ(saveTextFile(folder / "missing" / "x.txt", U"x").status, Status::Failed);
    EXPECT_EQ(folder.entryCount(), entries + 1);
}

TEST(SaveTextFile, ReplacesAnExistingFile) {
    TempFolder folder;
    const auto file = folder / "r.txt";
    TempFolder::write(file, std::string(1000, 'z'));
    ASSERT_TRUE(saveTextFile(file, U"short"));
    EXPECT_EQ(TempFolder::read(file), "short");
}

TEST(WriteFileAtomically, WritesBytesAsGiven) {
    TempFolder folder;
    const std::string bytes("PK\x03\x04\0\xFF binary", 14);
    ASSERT_TRUE(writeFileAtomically(folder / "w.xlsx", bytes));
    EXPECT_EQ(TempFolder::read(folder / "w.xlsx"), bytes);
    EXPECT_EQ(folder.entryCount(), 1u);
}

TEST(GetTextfileContent, DetectsAndDecodesGbk) {
    SKIP_WITHOUT_ICONV();
    TempFolder folder;
    const std::string utf8 =
        "这是一个用简体中文写成的测试文件，里面有足够多的汉字，好让编码检测器作出判断。\n第二行也是中文。\n";
    const std::string gbk = iconvFromUtf8(utf8, "GBK", folder);
    ASSERT_FALSE(gbk.empty());
    TempFolder::write(folder / "gbk.txt", gbk);
    const ReadResult read = getTextfileContent(folder / "gbk.txt");
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(utf::toU8(read.text), utf8) << detectFileCode(folder / "gbk.txt");
}

TEST(GetTextfileContent, LineBreaksBecomeLineFeeds) {
    TempFolder folder;
    TempFolder::write(folder / "crlf.txt", "\xEF\xBB\xBF"
                                           "第一行\r\n第二行\rthird\nend\r\n");
    const ReadResult read = getTextfileContent(folder / "crlf.txt");
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.text, U"第一行\n第二行\nthird\nend\n");
}

TEST(GetTextfileContent, UndecodableBytesFallBackToTheValidUtf8) {
    TempFolder folder;
    // Detected as UTF-8 but with a stray byte: the valid sequences come back, line breaks untouched.
    TempFolder::write(folder / "bad.txt", "abc\xE4\xB8\xAD\xFF\xE6\x96\x87\r\nx");
    const ReadResult read = getTextfileContent(folder / "bad.txt");
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.text, U"abc中文\r\nx");
}

TEST(DecodeTextBytes, StrictDecodingOrTheUtf8Fallback) {
    struct Case {
        std::string bytes, encoding;
        std::u32string text;
    };
    const std::vector<Case> cases = {
        {"\xD6\xD0\xCE\xC4\r\n", "GBK", U"中文\n"},
        {"\xD6\xD0\xCE", "GBK", U""},                                 // truncated GBK: no valid UTF-8 either
        {"ok\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80!", "UTF-8", U"ok!"}, // overlong, surrogate, beyond U+10FFFF
        {"abc\r\n", "NO-SUCH-ENCODING", U"abc\r\n"},
        {"caf\xC3\xA9\xFF", "ASCII", U"café"},
        {"", "utf-8", U""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeTextBytes(c.bytes, c.encoding), c.text) << c.encoding;
}

TEST(GetTextfileContent, MissingFileIsAnError) {
    TempFolder folder;
    EXPECT_FALSE(getTextfileContent(folder / "none.txt").ok);
    EXPECT_FALSE(getTextfileContent(folder.path()).ok);
    EXPECT_EQ(detectFileCode(folder / "none.txt"), "utf-8");
}

TEST(DetectCode, NoAnswerGivesUtf8) {
    EXPECT_EQ(detectCode(""), "utf-8");
}

// A post that opens with emoji (four-byte sequences a single-byte charset also "decodes"), then a
// link and its code: valid UTF-8 is read as UTF-8 whatever the detector would guess.
TEST(DecodeText, ValidUtf8IsUtf8) {
    const std::string post = "\xF0\x9F\x94\xA5\xF0\x9F\x94\xA5\xF0\x9F\x94\xA5\xF0\x9F\x94\xA5\xF0\x9F\x94\xA5"
                             "\xF0\x9F\x94\xA5\n"
                             "https://pan.quark.cn/s/1a2b3c4d5e6f\n\xE6\x8F\x90\xE5\x8F\x96\xE7\xA0\x81\xEF\xBC\x9A"
                             "Ab3x\n";
    const std::u32string text = U"🔥🔥🔥🔥🔥🔥\nhttps://pan.quark.cn/s/1a2b3c4d5e6f\n提取码：Ab3x\n";
    for (const std::string& bytes : {post, "\xEF\xBB\xBF" + post}) {
        EXPECT_EQ(detectCode(bytes), "utf-8");
        const DecodedText decoded = decodeText(bytes);
        EXPECT_TRUE(decoded.fits);
        EXPECT_EQ(decoded.text, text);
    }
    TempFolder folder;
    TempFolder::write(folder / "post.txt", post);
    EXPECT_EQ(getTextfileContent(folder / "post.txt").text, text);
}

TEST(DecodeText, LegacyBytesGoToTheDetector) {
    // GBK and UTF-16 without a mark are no UTF-8 (a NUL byte is valid UTF-8 but means UTF-16).
    const std::string gbk =
        publicMethods::encodeText(U"这是一个用简体中文写成的测试文件，里面有足够多的汉字，好让编码检测器作出判断。\n",
                                  "GBK")
            .bytes;
    DecodedText decoded = decodeText(gbk);
    EXPECT_NE(decoded.encoding, "utf-8");
    EXPECT_TRUE(decoded.fits);
    EXPECT_EQ(decoded.text, U"这是一个用简体中文写成的测试文件，里面有足够多的汉字，好让编码检测器作出判断。\n");
    EXPECT_NE(detectCode(std::string("a\0b\0c\0", 6)), "utf-8");
    // A page in a legacy charset it declares is read in that charset, as a browser reads it.
    const std::string latin2 =
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-2\">"
        "</head><body><p>\xEC\xB9\xE8\xF8</p></body></html>";
    decoded = decodeText(latin2);
    EXPECT_TRUE(decoded.fits);
    EXPECT_NE(decoded.text.find(U"ěščř"), std::u32string::npos) << decoded.encoding;
    EXPECT_EQ(decodeText("<meta charset='gbk'>\xD6\xD0\xCE\xC4").text, U"<meta charset='gbk'>中文");
    // Bytes the named encoding cannot decode do not fit it; their valid UTF-8 comes back.
    decoded = decodeText("ok\xFF\xE4\xB8\xAD", "UTF-8");
    EXPECT_FALSE(decoded.fits);
    EXPECT_EQ(decoded.text, U"ok中");
}

TEST(LeftoverTemporaries, OnlyOurAtomicWritesAreRemoved) {
    TempFolder folder;
    const std::vector<std::string> ours = {".record.xlsx.0a1b2c3d4e5f.tmp", ".quarrion-00ff00ff00ff.xlsx.tmp",
                                           "record.txt.4242-0-0.tmp",       "export.txt.1-22-3.tmp",
                                           ".record.txt.4242-0-0.tmp",      "out.tsv.4242-a0-0.tmp"};
    const std::vector<std::string> others = {"record.xlsx",
                                             "record.txt",
                                             "notes.tmp",
                                             ".other.xlsx.0A1B2C3D4E5F.tmp",
                                             ".record.xlsx.abc.tmp",
                                             "record.txt.4242-0.tmp",
                                             "record.txt.a-0-0.tmp",
                                             ".tmp",
                                             ".quarrion-00ff00ff00f.xlsx.tmp",
                                             ".quarrion-00ff00ff00fg.xlsx.tmp",
                                             "system.db"};
    for (const auto& name : ours)
        TempFolder::write(folder / name, "left by a crash");
    for (const auto& name : others)
        TempFolder::write(folder / name, "kept");
    std::filesystem::create_directory(folder / "dir.1-2-3.tmp");

    EXPECT_EQ(removeLeftoverTemporaries(folder.path()), static_cast<int>(ours.size()));
    for (const auto& name : ours)
        EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    for (const auto& name : others)
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(folder / "dir.1-2-3.tmp"));
    EXPECT_EQ(removeLeftoverTemporaries(folder / "missing"), 0);
}
