// quarrion-batch with what Windows users give it: Chinese names in its arguments and paths, raw
// bytes on its standard input and output, UTF-16 files without a byte-order mark. Portable, so that
// it also runs the Windows build (under Wine).

#include "common/Utf.h"
#include "links/PresetRules.h"
#include "store/Database.h"
#include "store/FileHelpers.h"

#include "../settings/TempFolder.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
const std::string kBatch = std::string(QUARRION_PROGRAM_DIR) + "/quarrion-batch.exe";
#else
const std::string kBatch = std::string(QUARRION_PROGRAM_DIR) + "/quarrion-batch";
#endif

std::filesystem::path pathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

struct Outcome {
    int status = -1;
    std::string out, err;
};

#ifdef _WIN32
std::wstring wide(const std::string& utf8) {
    const std::u16string u16 = utf::toU16(utf::toU32(utf8));
    return std::wstring(u16.begin(), u16.end());
}

// One argument as CommandLineToArgvW and the C runtime split it back: quoted, with the
// backslashes before a quote doubled.
std::wstring quoted(const std::wstring& arg) {
    std::wstring q = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        q.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        q.push_back(c);
    }
    q.append(backslashes * 2, L'\\');
    return q + L"\"";
}

HANDLE inherited(const std::filesystem::path& file, bool write) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    return CreateFileW(file.c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                       write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}
#endif

/// Runs the command in `dir` with the arguments exactly as given (no shell between), standard
/// input from `input`, and collects what it writes.
Outcome run(const std::filesystem::path& dir, const std::vector<std::string>& args, const std::string& input = {}) {
    TempFolder::write(dir / ".stdin", input);
    Outcome r;
#ifdef _WIN32
    std::wstring line = quoted(wide(kBatch));
    for (const std::string& a : args)
        line += L" " + quoted(wide(a));
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = inherited(dir / ".stdin", false);
    start.hStdOutput = inherited(dir / ".stdout", true);
    start.hStdError = inherited(dir / ".stderr", true);
    PROCESS_INFORMATION process{};
    const std::wstring exe = wide(kBatch), folder = dir.wstring();
    if (CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(), &start,
                       &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        r.status = static_cast<int>(code);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    for (HANDLE h : {start.hStdInput, start.hStdOutput, start.hStdError})
        CloseHandle(h);
#else
    std::vector<std::string> argv = {kBatch};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& a : argv)
        pointers.push_back(a.data());
    pointers.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        const int in = open(".stdin", O_RDONLY), out = open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0600),
                  err = open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
        execv(kBatch.c_str(), pointers.data());
        _exit(127);
    }
    int raw = 0;
    if (child > 0 && waitpid(child, &raw, 0) == child && WIFEXITED(raw)) r.status = WEXITSTATUS(raw);
#endif
    r.out = TempFolder::read(dir / ".stdout");
    r.err = TempFolder::read(dir / ".stderr");
    for (const char* f : {".stdin", ".stdout", ".stderr"})
        std::filesystem::remove(dir / f);
    return r;
}

const std::string kFolder = "导出 文件夹";
const std::string kPost = "百度网盘：https://pan.baidu.com/s/1AbC-dEf_9 提取码：x7k2\n";

TEST(BatchOnEveryPlatform, ChineseArgumentsNameTheFilesAndRules) {
    TempFolder dir;
    // the presets, 百度网盘 among them
    ASSERT_FALSE(publicMethods::initDatabase(links::presetRules(), links::earlierPresetRules()).has_value());
    std::filesystem::create_directory(dir.path() / pathOf(kFolder));
    std::filesystem::rename(dir / "system.db", dir.path() / pathOf(kFolder + "/系统 数据.db"));
    TempFolder::write(dir.path() / pathOf(kFolder + "/链接 数据.txt"), kPost);
    const std::vector<std::string> links = {"links",    "--db",        kFolder + "/系统 数据.db", "--rule",
                                            "百度网盘", "--no-header", kFolder + "/链接 数据.txt"};

    Outcome r = run(dir.path(), links);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1\thttps://pan.baidu.com/s/1AbC-dEf_9\tx7k2\t\t百度网盘\t" + kFolder + "/链接 数据.txt\n");

    // each kind of output written into the Chinese folder under a Chinese name
    struct Case {
        std::vector<std::string> args;
        std::string output, starts;
    };
    const std::vector<Case> cases = {
        {links, "结果 表.tsv", "1\thttps://pan.baidu.com/s/1AbC-dEf_9\tx7k2\t"},
        {{links.begin(), links.end() - 2}, "链接 表.xlsx", "PK"},
        {{"text", kFolder + "/链接 数据.txt"}, "文本 结果.txt", kPost},
        {{"convert", "t2s", kFolder + "/链接 数据.txt"}, "转换 结果.txt", kPost},
    };
    for (Case c : cases) {
        if (c.output.ends_with(".xlsx")) c.args.insert(c.args.end(), {"--format", "xlsx", kFolder + "/链接 数据.txt"});
        c.args.insert(c.args.end(), {"-o", kFolder + "/" + c.output});
        r = run(dir.path(), c.args);
        EXPECT_EQ(r.status, 0) << c.output << ": " << r.err;
        EXPECT_EQ(r.err, "") << c.output;
        const std::string written = TempFolder::read(dir.path() / pathOf(kFolder + "/" + c.output));
        EXPECT_EQ(written.substr(0, c.starts.size()), c.starts) << c.output;
    }
}

TEST(BatchOnEveryPlatform, StandardStreamsCarryTheBytesAsTheyAre) {
    TempFolder dir;
    struct Case {
        std::vector<std::string> args;
        std::string input, expected;
    };
    const std::vector<Case> cases = {
        // 上 is 0A 4E in UTF-16LE: a text-mode stream would put a CR before its 0A
        {{"convert", "q2b", "--encoding", "UTF-16"}, "上\n", std::string("\xFF\xFE\x0A\x4E\x0A\x00", 6)},
        {{"convert", "q2b", "--crlf"}, "a\nb\n", "a\r\nb\r\n"},
        {{"convert", "q2b"}, "a\nb\n", "a\nb\n"},
        // 0x1A ended the input of a text-mode stream
        {{"convert", "q2b"},
         "ａ\x1A"
         "ｂ\n",
         "a\x1A"
         "b\n"},
        {{"text", "--no-html"}, "一行\n二行\n", "一行\n二行\n\n"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(dir.path(), c.args, c.input);
        EXPECT_EQ(r.status, 0) << c.args[0] << ": " << r.err;
        EXPECT_EQ(r.out, c.expected) << c.args.back() << " " << c.input;
    }
}

TEST(BatchOnEveryPlatform, Utf16WithoutAMarkIsLittleEndian) {
    TempFolder dir;
    const std::string le("\x0A\x4E\x77\x6D\x0A\x00", 6); // 上海\n
    const std::string be("\x4E\x0A\x6D\x77\x00\x0A", 6);
    struct Case {
        std::string name, bytes;
    };
    const std::vector<Case> cases = {
        {"no mark", le},
        {"little-endian mark", "\xFF\xFE" + le},
        {"big-endian mark", "\xFE\xFF" + be},
    };
    for (const Case& c : cases) {
        TempFolder::write(dir / "in.txt", c.bytes);
        const Outcome r = run(dir.path(), {"convert", "q2b", "--input-encoding", "UTF-16", "in.txt"});
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, "上海\n") << c.name;
    }
}

} // namespace
