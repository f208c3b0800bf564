// quarrion-batch run as a user runs it: the executable with arguments, standard input and files,
// its standard output, standard error, exit status and the files it leaves.

#include "common/Utf.h"
#include "links/LinkExportFiles.h"
#include "links/PresetRules.h"
#include "links/ScreenStore.h"
#include "store/Database.h"
#include "store/FileHelpers.h"

#include "../settings/TempFolder.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const std::string kBatch = std::string(QUARRION_PROGRAM_DIR) + "/quarrion-batch";

struct Outcome {
    int status = -1;
    std::string out, err;
};

std::string quote(const std::string& arg) {
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class BatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own system.db: the presets plus two rules whose results are easy to follow.
        ASSERT_FALSE(publicMethods::initDatabase(links::presetRules(), links::earlierPresetRules()).has_value());
        links::ScreenInfo h;
        h.name = U"测试盘";
        h.expression = U"https://h.test/s/*";
        h.extraction = U"提取码|密码";
        h.password = U"解压密码";
        h.excLocat = 2;
        h.pwLocat = 2;
        h.remarks = 1;
        ASSERT_TRUE(links::insertScreenInfo(h));
        links::ScreenInfo d;
        d.name = U"另一盘";
        d.expression = U"/d/*";
        d.domain = U"https://d.test";
        d.extraction = U"提取码";
        d.excLocat = 1;
        d.remarks = 8;
        ASSERT_TRUE(links::insertScreenInfo(d));
        db = (dir / "system.db").string();
        write("post.txt", kPost);
    }

    static constexpr const char* kPost = "标题一\n"
                                         "链接：https://h.test/s/1aaa 提取码：ab12 解压密码：pw9\n"
                                         "  \n"
                                         "第二帖\n"
                                         "提取码 7788 d.test/d/xyz 尾巴\n"
                                         "https://h.test/s/1aaa\n";

    void write(const std::string& name, const std::string& bytes) { TempFolder::write(dir / name, bytes); }
    std::string read(const std::string& name) { return TempFolder::read(dir / name); }
    bool exists(const std::string& name) { return std::filesystem::exists(dir / name); }

    /// Runs the command in the folder; `stdoutTo` replaces the collected standard output (a path),
    /// `as` runs it as another user (a command such as setpriv's).
    Outcome run(const std::vector<std::string>& args, const std::string& input = {},
                const std::string& stdoutTo = ".stdout", const std::string& as = {}) {
        write(".stdin", input);
        std::string command = "cd " + quote(dir.path().string()) + " && " + as + " " + quote(kBatch);
        for (const std::string& a : args)
            command += " " + quote(a);
        command += " <.stdin >" + quote(stdoutTo) + " 2>.stderr";
        Outcome r;
        const int raw = std::system(command.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = read(".stdout");
        r.err = read(".stderr");
        for (const char* f : {".stdin", ".stdout", ".stderr"})
            std::filesystem::remove(dir / f);
        return r;
    }
    std::vector<std::string> rules(std::vector<std::string> more) {
        std::vector<std::string> args = {"links", "--db", db, "--rule", "测试盘", "--rule", "另一盘"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    TempFolder dir;
    std::string db;
};

// The rows of kPost: the 测试盘 link twice (remark: the line above, after the password; none for
// the second, whose line above holds another link), the 另一盘 link completed with its domain
// (code before it, remark the rest of its line).
constexpr const char* kPostTsv = "序号\t链接\t提取码\t备注\t类型\t文件\n"
                                 "1\thttps://h.test/s/1aaa\tab12\t解压密码：pw9标题一\t测试盘\tpost.txt\n"
                                 "2\thttps://d.test/d/xyz\t7788\t 尾巴\t另一盘\tpost.txt\n"
                                 "3\thttps://h.test/s/1aaa\t\t\t测试盘\tpost.txt\n";

TEST_F(BatchTest, LinksWritesTheRowsOfEachFormat) {
    Outcome r = run(rules({"post.txt"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kPostTsv);
    EXPECT_EQ(r.err, "");

    struct Case {
        std::vector<std::string> extra;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{"--no-header", "--dedupe"},
         // the first of the two equal links has the longer code, so it stays; numbers follow
         "1\thttps://h.test/s/1aaa\tab12\t解压密码：pw9标题一\t测试盘\tpost.txt\n"
         "2\thttps://d.test/d/xyz\t7788\t 尾巴\t另一盘\tpost.txt\n"},
        {{"--no-header", "--position", "after", "--remarks", "none"},
         // 另一盘 now looks after its link, where there is no code; the remarks are gone but the
         // password, which opens the remark field
         "1\thttps://h.test/s/1aaa\tab12\t解压密码：pw9\t测试盘\tpost.txt\n"
         "2\thttps://d.test/d/xyz\t\t\t另一盘\tpost.txt\n"
         "3\thttps://h.test/s/1aaa\t\t\t测试盘\tpost.txt\n"},
        {{"--format", "csv", "--dedupe"},
         "序号,链接,提取码,备注,类型,文件\r\n"
         "1,https://h.test/s/1aaa,ab12,解压密码：pw9标题一,测试盘,post.txt\r\n"
         "2,https://d.test/d/xyz,7788, 尾巴,另一盘,post.txt\r\n"},
        {{"--format", "json", "--dedupe"},
         "[\n"
         "  {\"index\": 1, \"link\": \"https://h.test/s/1aaa\", \"code\": \"ab12\", \"remark\": "
         "\"解压密码：pw9标题一\", "
         "\"type\": \"测试盘\", \"file\": \"post.txt\"},\n"
         "  {\"index\": 2, \"link\": \"https://d.test/d/xyz\", \"code\": \"7788\", \"remark\": \" 尾巴\", \"type\": "
         "\"另一盘\", \"file\": \"post.txt\"}\n"
         "]\n"},
        {{"--format", "txt", "--dedupe"},
         "1.【测试盘】\r\nhttps://h.test/s/1aaa\r\n提取码：ab12\r\n备注：解压密码：pw9标题一\r\n"
         "————————————————————\r\n"
         "2.【另一盘】\r\nhttps://d.test/d/xyz\r\n提取码：7788\r\n备注： 尾巴\r\n————————————————————"},
        // the preprocessing steps: the noise filter before capture, a replacement on each link after it
        {{"--no-header", "--filter", "尾巴", "--replace", "h.test=H.TEST", "--replace-stage", "after"},
         "1\thttps://H.TEST/s/1aaa\tab12\t解压密码：pw9标题一\t测试盘\tpost.txt\n"
         "2\thttps://d.test/d/xyz\t7788\t \t另一盘\tpost.txt\n"
         "3\thttps://H.TEST/s/1aaa\t\t\t测试盘\tpost.txt\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.extra;
        args.push_back("post.txt");
        r = run(rules(args));
        EXPECT_EQ(r.status, 0) << c.extra[1] << r.err;
        EXPECT_EQ(r.out, c.expected) << c.extra[1];
    }
}

TEST_F(BatchTest, DedupeKeepsTheDriveRowOfEachShare) {
    // 测试盘 looks for its code after the link only and finds none; the address rule, which finds
    // every link, takes the code before it. One row stays: the drive rule's, with that code.
    write("share.txt", "提取码：zz99 https://h.test/s/1aaa\n夸克：https://pan.quark.cn/s/7c6d5e4f3a2b#/list/share\n");
    const Outcome r = run({"links", "--db", db, "--rule", "网址链接", "--rule", "测试盘", "--rule", "夸克网盘",
                           "--dedupe", "--remarks", "none", "--no-header", "share.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1\thttps://h.test/s/1aaa\tzz99\t\t测试盘\tshare.txt\n"
                     "2\thttps://pan.quark.cn/s/7c6d5e4f3a2b\t\t\t夸克网盘\tshare.txt\n");
}

TEST_F(BatchTest, ListsTheRulesOfTheDatabase) {
    const Outcome r = run({"links", "--db", db, "--list-rules"});
    EXPECT_EQ(r.status, 0) << r.err;
    // in the order of the rule lists: rules never ordered (the two this test added) first, then
    // the presets in their order
    std::string expected = "测试盘\n另一盘\n";
    for (const links::PresetRule& p : links::presetRules())
        expected += utf::toU8(p.rule.name) + "\n";
    EXPECT_EQ(r.out, expected);
}

TEST_F(BatchTest, TxtAndHtmlAreThePrograms) {
    std::vector<links::LinkRecord> records = {
        {U"https://h.test/s/1aaa", U"ab12", U"解压密码：pw9标题一", U"测试盘"},
        {U"https://d.test/d/xyz", U"7788", U" 尾巴", U"另一盘"},
        {U"https://h.test/s/1aaa", U"", U"", U"测试盘"},
    };
    const std::filesystem::path page = std::filesystem::path(QUARRION_PROGRAM_DIR) / "images" / "Template.html";
    for (const char* encoding : {"UTF-8", "GBK"}) {
        ASSERT_TRUE(links::exportTextFile(dir / "program.txt", records, encoding));
        ASSERT_TRUE(links::exportHtmlFile(page, dir / "program.html", records, encoding));
        Outcome r = run(rules({"--format", "txt", "--encoding", encoding, "-o", "batch.txt", "post.txt"}));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(read("batch.txt"), read("program.txt")) << encoding;
        r = run(rules({"--format", "html", "--template", page.string(), "--encoding", encoding, "post.txt"}));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, read("program.html")) << encoding;
    }
}

TEST_F(BatchTest, InputsAreFilesFoldersAndStandardInput) {
    std::filesystem::create_directories(dir / "posts" / "b");
    write("posts/b/2.txt", "https://h.test/s/two 提取码：2222\n");
    write("posts/a.txt", "https://h.test/s/one\n");
    // GBK bytes, found by the encoding detector as the program reads its files
    const std::u32string gbk = U"这是一个用国标码保存的帖子，里面有一个分享链接和它的提取码，大家下载以后记得回复。\n"
                               U"https://h.test/s/gbk 提取码：3333\n";
    write("posts/c.txt", publicMethods::encodeText(gbk, "GBK").bytes);
    // UTF-16 with its mark, as the program writes it
    write("u16.txt", publicMethods::encodeText(U"https://h.test/s/u16 提取码：4444\n", "UTF-16").bytes);

    Outcome r = run({"links", "--db", db, "--rule", "测试盘", "--no-header", "-r", "posts", "-", "u16.txt"},
                    "stdin https://h.test/s/in\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(
        r.out,
        "1\thttps://h.test/s/one\t\t\t测试盘\tposts/a.txt\n"
        "2\thttps://h.test/s/two\t2222\t\t测试盘\tposts/b/2.txt\n"
        "3\thttps://h.test/s/gbk\t3333\t"
        "这是一个用国标码保存的帖子，里面有一个分享链接和它的提取码，大家下载以后记得回复。\t测试盘\tposts/c.txt\n"
        "4\thttps://h.test/s/in\t\t\t测试盘\t-\n"
        "5\thttps://h.test/s/u16\t4444\t\t测试盘\tu16.txt\n");

    // the progress line, asked for, goes to standard error; the result is unchanged
    r = run({"links", "--db", db, "--rule", "测试盘", "--no-header", "--progress", "-r", "posts"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("quarrion-batch: 3/3 files\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "1\thttps://h.test/s/one\t\t\t测试盘\tposts/a.txt");
    // without --progress, standard error being no terminal, there is none
    r = run({"links", "--db", db, "--rule", "测试盘", "-r", "posts"});
    EXPECT_EQ(r.err, "");

    // a folder without -r and a missing file are reported by name; the rest is done (status 1)
    r = run({"links", "--db", db, "--rule", "测试盘", "--no-header", "posts", "nosuch.txt", "posts/a.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "1\thttps://h.test/s/one\t\t\t测试盘\tposts/a.txt\n");
    EXPECT_NE(r.err.find("quarrion-batch: posts: is a directory"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("quarrion-batch: nosuch.txt: no such file"), std::string::npos) << r.err;
}

TEST_F(BatchTest, InputsAreReadInTheirEncoding) {
    // UTF-8 that opens with emoji stays UTF-8, the code after the link included.
    write("emoji.txt", "\xF0\x9F\x94\xA5\xF0\x9F\x94\xA5\xF0\x9F\x94\xA5\xF0\x9F\x94\xA5\xF0\x9F\x94\xA5"
                       "\xF0\x9F\x94\xA5\nhttps://h.test/s/fire \xE6\x8F\x90\xE5\x8F\x96\xE7\xA0\x81\xEF\xBC\x9A"
                       "F1r3\n");
    Outcome r = run({"text", "emoji.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "🔥🔥🔥🔥🔥🔥\nhttps://h.test/s/fire 提取码：F1r3\n\n");
    EXPECT_EQ(r.err, "");
    r = run({"links", "--db", db, "--rule", "测试盘", "--no-header", "emoji.txt"});
    EXPECT_EQ(r.out, "1\thttps://h.test/s/fire\tF1r3\t🔥🔥🔥🔥🔥🔥\t测试盘\temoji.txt\n") << r.err;
    // Bytes that fit no encoding are said to, on standard error; what is valid UTF-8 is kept.
    write("broken.txt", "abc\xFF\xFE\xFF\x80\x80 \xE4\xB8\xAD\n");
    r = run({"text", "--input-encoding", "UTF-8", "broken.txt"});
    EXPECT_EQ(r.out, "abc 中\n\n");
    EXPECT_NE(r.err.find("quarrion-batch: broken.txt: is not valid UTF-8"), std::string::npos) << r.err;
}

TEST_F(BatchTest, ManyInputsComeOutInTheirOrder) {
    // Inputs are worked on side by side, a few at a time; rows, numbers and messages still follow
    // the order of the inputs, a large input among them included.
    std::vector<std::string> args = {"links", "--db", db, "--rule", "测试盘", "--no-header", "--input-encoding", "UTF-8"};
    std::string rows, messages;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "p" + std::to_string(i) + ".txt", n = std::to_string(i);
        std::string post = "https://h.test/s/n" + n + " 提取码：c" + n + "\n";
        if (i == 150) post += std::string(400 * 1024, 'x') + "\n";
        if (i % 41 == 7) {
            post += "\xFF\n";
            messages += "quarrion-batch: " + name + ": is not valid UTF-8; read as UTF-8 without the bytes that are not\n";
        }
        write(name, post);
        args.push_back(name);
        rows += std::to_string(i + 1) + "\thttps://h.test/s/n" + n + "\tc" + n + "\t\t测试盘\t" + name + "\n";
    }
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, rows);
    EXPECT_EQ(r.err, messages);
}

TEST_F(BatchTest, ManyRowsOfOneInputComeOutInOrder) {
    // Thousands of rows are made into bytes side by side; they are written numbered in order.
    std::string post, rows;
    for (int i = 0; i < 6000; ++i) {
        const std::string n = std::to_string(i);
        post += "https://h.test/s/n" + n + " 提取码：c" + n + "\n";
        rows += std::to_string(i + 1) + "\thttps://h.test/s/n" + n + "\tc" + n + "\t\t测试盘\tmany.txt\n";
    }
    write("many.txt", post);
    const Outcome r = run({"links", "--db", db, "--rule", "测试盘", "--no-header", "many.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, rows);
}

TEST_F(BatchTest, TextRunsTheTextModePipeline) {
    write("a.html", "<html><head><title>t</title></head><body><p>第一段</p>\n<p>第二段 &amp; 更多</p></body></html>");
    write("b.txt", "行一\n\n  行二\n");
    write("c.txt", "aaK1bbK2cc\n");
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    const std::vector<Case> cases = {
        // an .html file is cleaned, a plain one keeps its lines (blank line and indent dropped)
        {{"text", "a.html", "b.txt"}, "第一段\n第二段 & 更多\n行一\n行二\n\n"},
        // --html cleans plain text too: its lines join with blanks, as a browser shows them
        {{"text", "--html", "b.txt"}, "行一 行二\n"},
        {{"text", "--no-html", "--keep-blank-lines", "--keep-indent", "b.txt"}, "行一\n\n  行二\n\n"},
        // numbered and joined as captures in the text box
        {{"text", "--index", "第1章", "--join", "newline", "b.txt", "b.txt"}, "\n第1章行一\n行二\n第2章行一\n行二\n\n"},
        {{"text", "--index", "(一)、", "--start", "9", "--join", "separator", "--separator", "--\\n", "c.txt", "c.txt"},
         "--\n(九)、aaK1bbK2cc\n--\n(一十)、aaK1bbK2cc\n\n"},
        {{"text", "--mode", "between", "--key1", "k1", "--key2", "K2", "--keywords", "neither", "c.txt"}, "bb\n"},
        {{"text", "--mode", "after", "--key1", "zz", "--match", "miss-keep", "c.txt"}, "aaK1bbK2cc\n\n"},
        {{"text", "--mode", "after", "--key1", "zz", "c.txt"}, ""},
        {{"text", "--mode", "lines-without", "--key1", "二", "b.txt"}, "行一\n"},
        {{"text", "--convert", "t2s", "-"}, "简体与繁体\n\n"},
    };
    for (const Case& c : cases) {
        Outcome r = run(c.args, "簡體與繁體\n");
        EXPECT_EQ(r.status, 0) << c.args[1] << r.err;
        EXPECT_EQ(r.out, c.expected) << c.args[1];
    }
    // the chosen encoding and line breaks; UTF-16 carries one mark for the whole output
    Outcome r = run({"text", "--encoding", "GB18030", "--crlf", "b.txt"});
    EXPECT_EQ(r.out, publicMethods::encodeText(U"行一\r\n行二\r\n\r\n", "GB18030").bytes);
    r = run({"text", "--encoding", "UTF-16", "b.txt", "b.txt"});
    EXPECT_EQ(r.out, publicMethods::encodeText(U"行一\n行二\n行一\n行二\n\n", "UTF-16").bytes);
}

TEST_F(BatchTest, ConvertAppliesOneConversion) {
    struct Case {
        std::string conversion, input, expected;
    };
    const std::vector<Case> cases = {
        {"s2t", "简体中文", "簡體中文"},
        {"t2s", "繁體中文", "繁体中文"},
        {"q2b", "ＡＢｃ１２　！", "ABc12 !"},
        {"b2q", "a b", "ａ\u3000ｂ"},
        {"html-unescape", "&lt;b&gt;&amp;lt;", "<b>&lt;"},
        {"html-escape", "a < b", "a&nbsp;&lt;&nbsp;b"},
        {"q2b-digits", "ＡＢ１２", "ＡＢ12"},
    };
    for (const Case& c : cases) {
        Outcome r = run({"convert", c.conversion, "-"}, c.input);
        EXPECT_EQ(r.status, 0) << c.conversion << r.err;
        EXPECT_EQ(r.out, c.expected) << c.conversion;
    }
    // files are concatenated as they are converted, each keeping its own line breaks
    write("x.txt", "繁體\r\n");
    write("y.txt", "體");
    Outcome r = run({"convert", "t2s", "x.txt", "y.txt"});
    EXPECT_EQ(r.out, "繁体\n体");
}

TEST_F(BatchTest, BadOptionsWriteNothing) {
    write("previous.txt", "kept");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"links", "--presets", "--bogus", "post.txt"}, 2, "unknown option --bogus"},
        {{"frobnicate"}, 2, "unknown command \"frobnicate\""},
        {{"links", "post.txt"}, 2, "links needs --rule NAME or --presets"},
        {{"links", "--db", "", "--rule", "没有这个规则", "post.txt"}, 2, "no rule named \"没有这个规则\""},
        {{"links", "--db", "missing.db", "--rule", "测试盘", "post.txt"}, 2, "cannot read the rules of missing.db"},
        {{"links", "--db", "post.txt", "--rule", "测试盘", "post.txt"}, 2, "cannot read the rules of post.txt"},
        {{"links", "--presets", "--replace", "(a=b", "--regex", "post.txt"},
         2,
         "--replace: \"(a\" is not a valid pattern"},
        {{"links", "--presets", "--replace", "a=\\2", "--regex", "post.txt"}, 2, "refers to a group"},
        {{"links", "--presets", "--filter", "[x", "post.txt"}, 2, "--filter: \"[x\" is not a valid pattern"},
        {{"links", "--presets", "--format", "xml", "post.txt"}, 2, "invalid value \"xml\" for --format"},
        {{"links", "--presets", "--format", "html", "--template", "none.html", "post.txt"},
         2,
         "--template: cannot read"},
        {{"links", "--presets", "post.txt", "--format", "xlsx"}, 2, "--format xlsx needs -o FILE"},
        {{"links", "--presets", "post.txt", "--format", "xlsx", "-o", "-"}, 2, "--format xlsx needs -o FILE"},
        {{"links", "--presets", "--encoding", "latin9", "post.txt"}, 2, "unknown encoding \"latin9\""},
        {{"links", "--presets", "--mode", "after", "post.txt"}, 2, "option --mode does not apply to links"},
        {{"text", "--mode", "after", "--key1", "a(", "post.txt"}, 2, "--key1: \"a(\" is not a valid pattern"},
        {{"text", "--len1", "ten", "post.txt"}, 2, "invalid value \"ten\" for --len1"},
        {{"text", "--index", "第章", "post.txt"}, 2, "--index: \"第章\" holds none of"},
        {{"text", "--replace", "noequals", "post.txt"}, 2, "invalid value \"noequals\" for --replace"},
        {{"convert", "post.txt"}, 2, "unknown conversion \"post.txt\""},
        {{"convert", "s2t", "post.txt", "-o", "no/such/dir/out.txt"}, 2, "no/such/dir/out.txt: cannot write it"},
    };
    for (const Case& c : cases) {
        for (const char* output : {"previous.txt", "fresh.txt"}) {
            std::vector<std::string> args = c.args;
            if (c.args.back() == "post.txt") {
                args.push_back("-o");
                args.push_back(output);
            }
            if (args[0] == "links" && args[1] == "--db" && args[2].empty()) args[2] = db;
            Outcome r = run(args);
            EXPECT_EQ(r.status, c.status) << c.message;
            EXPECT_EQ(r.out, "") << c.message;
            EXPECT_NE(r.err.find(c.message), std::string::npos) << c.message << "\n" << r.err;
            EXPECT_EQ(read("previous.txt"), "kept") << c.message;
            EXPECT_FALSE(exists("fresh.txt")) << c.message;
        }
    }
    // Nothing is left beside the output either: the folder holds the database, the post and the old file.
    EXPECT_EQ(dir.entryCount(), 3u);
}

TEST_F(BatchTest, OutputFileAppearsWholeOrNotAtAll) {
    write("out.txt", "old");
    // "𠀀" has no GBK form: that input is skipped by name, the others are written (status 1)
    write("bad.txt", "https://h.test/s/𠀀\n");
    Outcome r = run(rules({"--encoding", "GBK", "--no-header", "-o", "out.txt", "post.txt", "bad.txt"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("bad.txt: its result holds characters that GBK cannot represent"), std::string::npos) << r.err;
    std::string expected = kPostTsv;
    expected.erase(0, expected.find('\n') + 1);
    EXPECT_EQ(read("out.txt"), publicMethods::encodeText(utf::toU32(expected), "GBK").bytes);
    EXPECT_EQ(dir.entryCount(), 4u); // system.db, post.txt, out.txt, bad.txt and nothing temporary
}

TEST_F(BatchTest, OutputNeverHarmsAnInputOrADevice) {
    // -o naming an input would overwrite the post while reading it: refused, nothing written
    for (const std::vector<std::string>& args :
         {rules({"-o", "post.txt", "post.txt"}),
          rules({"-o", "./post.txt", "../" + dir.path().filename().string() + "/post.txt"}),
          std::vector<std::string>{"text", "post.txt", "-o", "post.txt"},
          std::vector<std::string>{"convert", "t2s", "-o", "post.txt", "post.txt"}}) {
        Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_NE(r.err.find("post.txt: is also the output file"), std::string::npos) << r.err;
        EXPECT_EQ(read("post.txt"), kPost);
    }
    EXPECT_EQ(dir.entryCount(), 2u); // system.db and post.txt, nothing temporary
    // nor the database or the template it reads
    const std::string before = read("system.db");
    write("page.html", "<html><body><!--links--></body></html>");
    for (const std::vector<std::string>& args :
         {rules({"-o", db, "post.txt"}),
          rules({"--format", "html", "--template", "page.html", "-o", "page.html", "post.txt"})}) {
        Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << args[args.size() - 2];
        EXPECT_NE(r.err.find("is also the --"), std::string::npos) << r.err;
    }
    EXPECT_EQ(read("system.db"), before);
    EXPECT_EQ(read("page.html"), "<html><body><!--links--></body></html>");
    std::filesystem::remove(dir / "page.html");

    // a -r walk of the folder that holds the output leaves the output out (it holds a link)
    std::filesystem::create_directory(dir / "in");
    write("in/post.txt", kPost);
    write("in/out.tsv", "https://h.test/s/old\n");
    Outcome r = run(rules({"--no-header", "-r", "in", "-o", "in/out.tsv"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read("in/out.tsv").find("old"), std::string::npos) << read("in/out.tsv");
    EXPECT_NE(read("in/out.tsv").find("\tin/post.txt\n"), std::string::npos);

    // a device is written in place, not replaced by a regular file. Root could replace the real
    // /dev/null, so root gets a node of its own.
    std::string device = "/dev/null";
    if (geteuid() == 0) {
        device = (dir / "null").string();
        ASSERT_EQ(mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    r = run(rules({"-o", device, "post.txt"}));
    EXPECT_EQ(r.status, 0) << r.err;
    struct stat null {};
    ASSERT_EQ(stat(device.c_str(), &null), 0);
    EXPECT_TRUE(S_ISCHR(null.st_mode));
    // a FIFO too: its reader gets the rows, and it stays a FIFO
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    const std::string command = "cd " + quote(dir.path().string()) + " && { timeout 20 cat fifo > got.tsv & } && " +
                                quote(kBatch) + " links --db " + quote(db) +
                                " --rule 测试盘 --rule 另一盘 -o fifo post.txt 2>.stderr; s=$?; wait; exit $s";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << read(".stderr");
    EXPECT_EQ(read("got.tsv"), kPostTsv);
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo"));
    // a folder cannot take the rows
    std::filesystem::create_directory(dir / "folder");
    r = run(rules({"-o", "folder", "post.txt"}));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("folder: cannot write it (not a regular file)"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
}

TEST_F(BatchTest, OutputOverAPrivateFileStaysPrivate) {
    for (const std::vector<std::string>& args :
         {rules({"--format", "csv", "-o", "out.csv", "post.txt"}),
          rules({"--format", "xlsx", "-o", "out.xlsx", "post.txt"}), rules({"-o", "out.tsv", "post.txt"}),
          std::vector<std::string>{"text", "-o", "out.txt", "post.txt"}}) {
        const std::string& output = args[args.size() - 2];
        write(output, "old");
        std::filesystem::permissions(dir / output,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        Outcome r = run(args);
        EXPECT_EQ(r.status, 0) << output << ": " << r.err;
        EXPECT_NE(read(output), "old");
        EXPECT_EQ(std::filesystem::status(dir / output).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << output;
    }
}

TEST_F(BatchTest, UnreadableFoldersAreReportedAndTheWalkGoesOn) {
    // Root reads every folder: the command then runs as nobody.
    std::string as;
    if (geteuid() == 0) {
        if (std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "root, and no setpriv to drop it";
        as = "setpriv --reuid=65534 --regid=65534 --clear-groups";
        std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    }
    for (const char* name : {"a", "b", "c"}) {
        std::filesystem::create_directories(dir / "in" / name);
        write(std::string("in/") + name + "/post.txt", "https://h.test/s/" + std::string(name) + "\n");
    }
    std::filesystem::create_directories(dir / "in" / "b" / "deeper");
    std::filesystem::permissions(dir / "in" / "b", std::filesystem::perms::none);
    Outcome r = run({"links", "--db", db, "--rule", "测试盘", "--no-header", "-r", "in"}, {}, ".stdout", as);
    std::filesystem::permissions(dir / "in" / "b", std::filesystem::perms::owner_all);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "1\thttps://h.test/s/a\t\t\t测试盘\tin/a/post.txt\n"
                     "2\thttps://h.test/s/c\t\t\t测试盘\tin/c/post.txt\n");
    EXPECT_NE(r.err.find("quarrion-batch: in/b: cannot read the folder"), std::string::npos) << r.err;
}

TEST_F(BatchTest, AFailedWriteToStandardOutputExits2) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // more than the stdio buffer holds, and less
    std::string big;
    while (big.size() < 200000)
        big += "https://h.test/s/1aaa 提取码：ab12\n";
    write("big.txt", big);
    for (const std::vector<std::string>& args :
         {rules({"big.txt"}), rules({"post.txt"}), std::vector<std::string>{"text", "big.txt"},
          std::vector<std::string>{"convert", "t2s", "post.txt"}, std::vector<std::string>{"--help"},
          std::vector<std::string>{"links", "--db", db, "--list-rules"}}) {
        Outcome r = run(args, {}, "/dev/full");
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_NE(r.err.find("cannot write to standard output (No space left on device)"), std::string::npos)
            << args.back() << ": " << r.err;
    }
}

TEST_F(BatchTest, ACaptureOverItsMatchingBudgetExits1) {
    links::ScreenInfo runaway;
    runaway.name = U"失控";
    runaway.expression = U"https://h.test/s/[0-9]+";
    runaway.extraction = U"码+";
    runaway.password = U"码+";
    ASSERT_TRUE(links::insertScreenInfo(runaway));
    std::string text;
    for (int i = 0; i < 200; ++i) {
        text += "https://h.test/s/" + std::to_string(i) + " ";
        for (int j = 0; j < 40; ++j)
            text += "码";
        text += "。\n";
    }
    write("runaway.txt", text);
    Outcome r = run({"links", "--db", db, "--rule", "失控", "--no-header", "runaway.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("runaway.txt: too complex to match in time"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.rfind("1\thttps://h.test/s/0\t", 0), 0u) << r.out; // the rows are still written
    EXPECT_NE(run({"--help"}).out.find("too complex to match in time"), std::string::npos);
}

TEST_F(BatchTest, AnInterruptedRunLeavesNothingBeside) {
    write("out.txt", "old");
    for (int signal : {SIGTERM, SIGINT}) {
        int input[2];
        ASSERT_EQ(pipe(input), 0);
        const pid_t child = fork();
        if (child == 0) {
            // waits on its standard input, its temporary file already open beside out.txt
            if (chdir(dir.path().c_str()) != 0 || dup2(input[0], 0) < 0) _exit(127);
            close(input[1]);
            execl(kBatch.c_str(), kBatch.c_str(), "convert", "t2s", "-o", "out.txt", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(input[0]);
        std::string temporary;
        for (int i = 0; i < 1000 && temporary.empty(); ++i) {
            for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
                if (entry.path().filename().string().starts_with(".out.txt.")) temporary = entry.path().string();
            if (temporary.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(temporary.empty()) << "the run made no hidden temporary file beside out.txt";
        kill(child, signal);
        int raw = 0;
        ASSERT_EQ(waitpid(child, &raw, 0), child);
        close(input[1]);
        EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == signal) << signal;
        EXPECT_FALSE(std::filesystem::exists(temporary)) << temporary;
        EXPECT_EQ(read("out.txt"), "old");
    }
}

TEST_F(BatchTest, HelpAndManPageComeFromOneTable) {
    Outcome help = run({"--help"});
    Outcome man = run({"--man"});
    Outcome version = run({"--version"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(version.out, "quarrion-batch (Quarrion) " QUARRION_VERSION "\n");
    // every option of the help is in the man page (where "-" is written "\-")
    size_t options = 0;
    for (size_t at = help.out.find("\n  --"); at != std::string::npos; at = help.out.find("\n  --", at + 1)) {
        const size_t end = help.out.find_first_of(" \n", at + 3);
        std::string name = help.out.substr(at + 5, end - at - 5);
        std::string roff = "\\-\\-";
        for (char c : name)
            roff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(man.out.find(roff), std::string::npos) << name;
        ++options;
    }
    EXPECT_GT(options, 40u);
    EXPECT_EQ(man.out.rfind(".TH QUARRION-BATCH 1", 0), 0u);
}

} // namespace
