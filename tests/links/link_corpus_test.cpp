// The labelled share posts of tests/links/corpus (the files manifest.list names), run through the real extraction the
// way a capture runs it (leading blanks removed, then the preset rules), once with every preset ticked and once per
// preset. A post is wrong for a run when a labelled link comes out with a wrong code or password, is missing, or when a
// row appears for a link that is not labelled. The posts still wrong are listed in corpus/expected-failures.list; a
// listed post that passes fails the test too, so the list can only shrink.
//
// QUARRION_CORPUS_DETAIL=1 prints every miss; scripts/link-corpus prints the figures.

#include "common/TextLines.h"
#include "links/LinkExtractor.h"
#include "links/PresetRules.h"

#include "common/Utf.h"
#include "common/constant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using links::LinkHit;
using links::LinkRule;

namespace {

const std::string kAll = "all";

struct Label {
    std::u32string link;
    std::vector<std::u32string> alternatives; // other spellings of the same link that are right too
    std::u32string code, password;
    std::optional<std::u32string> remark; // a line remark when it is not the plain lines around the link
};

struct Post {
    std::string id;   // file name without .txt
    std::string tags; // the shapes the post exercises, for the miss report
    std::vector<Label> labels;
    std::u32string text;
};

fs::path corpusDir() {
    return fs::path(QUARRION_SOURCE_DIR) / "tests" / "links" / "corpus";
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The blank-separated fields of a want line; a value may be quoted to hold blanks (remark="a b").
std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> out;
    std::string field;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any) out.push_back(field);
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (any) out.push_back(field);
    return out;
}

// A post file: header lines, a line "---", then the post exactly as copied. Header lines:
//   title: what the post is        tags: shapes it exercises       crlf: yes (lines end in CR LF)
//   want: LINK [code=C] [pass=P] [alt=LINK2] [remark="R"]   one per link the post holds
// remark is the line remark of a magnet or ed2k row where it is not the plain lines around the
// link (the link's own title, or lines cut short at another link).
Post parsePost(const fs::path& path) {
    Post post;
    post.id = path.stem().string();
    const std::string all = readFile(path);
    const size_t sep = all.find("\n---\n");
    if (sep == std::string::npos) throw std::runtime_error(post.id + ": no --- line");
    std::istringstream header(all.substr(0, sep));
    std::string body = all.substr(sep + 5);
    bool crlf = false;
    for (std::string line; std::getline(header, line);) {
        if (line.rfind("tags:", 0) == 0) post.tags = line.substr(5);
        if (line == "crlf: yes") crlf = true;
        if (line.rfind("want:", 0) != 0) continue;
        const std::vector<std::string> fields = fieldsOf(line.substr(5));
        if (fields.empty()) throw std::runtime_error(post.id + ": want without a link");
        Label label;
        label.link = utf::toU32(fields.front());
        for (size_t i = 1; i < fields.size(); ++i) {
            const std::string& f = fields[i];
            const size_t eq = f.find('=');
            const std::string key = f.substr(0, eq);
            const std::u32string value = utf::toU32(eq == std::string::npos ? "" : f.substr(eq + 1));
            if (key == "code")
                label.code = value;
            else if (key == "pass")
                label.password = value;
            else if (key == "alt")
                label.alternatives.push_back(value);
            else if (key == "remark")
                label.remark = value;
            else
                throw std::runtime_error(post.id + ": unknown field " + f);
        }
        post.labels.push_back(std::move(label));
    }
    if (crlf) {
        std::string converted;
        for (char c : body) {
            if (c == '\n') converted += '\r';
            converted += c;
        }
        body = std::move(converted);
    }
    post.text = utf::toU32(body);
    return post;
}

// The posts manifest.list names. A listed post that is missing, a post that is not listed and
// any other file of the folder fail the test: a post deleted or misnamed by mistake never just
// drops out of the figures.
std::vector<Post> loadCorpus() {
    std::set<std::string> listed;
    std::istringstream manifest(readFile(corpusDir() / "manifest.list"));
    for (std::string line; std::getline(manifest, line);)
        if (!line.empty() && line[0] != '#') EXPECT_TRUE(listed.insert(line).second) << "listed twice: " << line;
    std::set<std::string> present;
    for (const auto& entry : fs::directory_iterator(corpusDir())) {
        const std::string name = entry.path().filename().string();
        if (name == "manifest.list" || name == "expected-failures.list") continue;
        if (entry.path().extension() != ".txt" || !entry.is_regular_file())
            ADD_FAILURE() << "the corpus test does not read " << name << ": posts are .txt files";
        else if (!listed.count(name))
            ADD_FAILURE() << name << " is not in manifest.list";
        else
            present.insert(name);
    }
    for (const std::string& name : listed)
        EXPECT_TRUE(present.count(name)) << "manifest.list names " << name << ", which is not in the corpus";
    std::vector<Post> posts;
    for (const std::string& name : present)
        posts.push_back(parsePost(corpusDir() / name));
    return posts;
}

// "post-id run" per line; run is "all" or a preset's name.
std::set<std::pair<std::string, std::string>> loadExpectedFailures() {
    std::set<std::pair<std::string, std::string>> out;
    std::istringstream in(readFile(corpusDir() / "expected-failures.list"));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t space = line.find(' ');
        out.insert({line.substr(0, space), space == std::string::npos ? kAll : line.substr(space + 1)});
    }
    return out;
}

bool startsWith(std::u32string_view s, std::u32string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

bool contains(std::u32string_view s, std::u32string_view part) {
    return s.find(part) != std::u32string_view::npos;
}

// The text as extraction reads it: without zero-width characters and soft hyphens.
std::u32string visible(std::u32string_view text) {
    std::u32string out;
    for (char32_t c : text)
        if (!((c >= 0x200B && c <= 0x200D) || c == 0x2060 || c == 0xFEFF || c == 0x00AD)) out += c;
    return out;
}

// Which preset owns a link, read from its host; the address rule also finds every link that the
// text spells with its scheme.
std::set<std::string> rulesThatFind(const Label& label, std::u32string_view text) {
    static const std::vector<std::pair<std::u32string, std::string>> hosts = {
        {U"pan.baidu.com/", "百度网盘"}, {U"aliyundrive.com/", "阿里云盘"},
        {U"alipan.com/", "阿里云盘"},    {U"pan.quark.cn/", "夸克网盘"},
        {U"cloud.189.cn/", "天翼云盘"},  {U"pan.xunlei.com/", "迅雷云盘"},
        {U"123pan.com/", "123云盘"},     {U"123684.com/", "123云盘"},
        {U"123865.com/", "123云盘"},     {U"123912.com/", "123云盘"},
        {U"lanzou", "蓝奏云"},
    };
    std::set<std::string> out;
    std::vector<std::u32string> spellings = label.alternatives;
    spellings.insert(spellings.begin(), label.link);
    for (const auto& s : spellings) {
        if (startsWith(s, U"magnet:")) out.insert("磁力链接");
        if (startsWith(s, U"ed2k://")) out.insert("电驴链接");
        const size_t scheme = s.find(U"://");
        const std::u32string_view rest =
            scheme == std::u32string::npos ? std::u32string_view() : std::u32string_view(s).substr(scheme + 3);
        for (const auto& [host, rule] : hosts) {
            const size_t at = rest.find(host);
            if (at != std::u32string_view::npos && rest.substr(0, at).find(U'/') == std::u32string_view::npos)
                out.insert(rule);
        }
        if ((startsWith(s, U"http://") || startsWith(s, U"https://")) && contains(visible(text), s))
            out.insert("网址链接");
    }
    return out;
}

struct CorpusRun {
    std::string name; // "all" or the preset's name
    std::vector<LinkRule> rules;
};

struct Outcome {
    int pairs = 0, right = 0, extra = 0;
    std::vector<std::string> misses; // one line per wrong pair or extra row
    bool wrong() const { return right != pairs || extra != 0; }
};

std::string u8(std::u32string_view s) {
    return utf::toU8(s);
}

std::string describe(const LinkHit& h) {
    return u8(h.link) + " code=" + u8(h.code) + " remark=" + u8(h.remark) + " [" + u8(h.ruleName) + "]";
}

// Whether the remark field holds the expected password: "解压密码：" + password, then the rule's remark.
bool passwordMatches(const LinkHit& hit, const LinkRule& rule, std::u32string_view text, const Label& label) {
    const std::u32string& want = label.password;
    const std::u32string prefix(constant::STR_PASSWORD_PREFIX);
    const std::u32string head = want.empty() ? U"" : prefix + want;
    if (!startsWith(hit.remark, head)) return false;
    const std::u32string_view rest = std::u32string_view(hit.remark).substr(head.size());
    if (rule.remarks == 0) return rest.empty();
    // Line remarks do not depend on the match's length; same-line ones do, so they are only
    // checked for not starting a password.
    if (rule.remarks <= 6)
        return rest == (label.remark ? *label.remark : links::getRemarks(text, hit.position, 0, rule.remarks));
    return want.empty() ? !startsWith(rest, prefix) : true;
}

Outcome score(const Post& post, const CorpusRun& run) {
    const std::u32string text = publicMethods::deleteBlankLine(post.text, 1);
    std::vector<LinkHit> hits;
    if (run.rules.size() == 1)
        hits = links::getHyperlinksInfo(text, run.rules.front());
    else
        hits = links::getCompositeHits(text, run.rules).hits;

    std::map<std::u32string, const LinkRule*> ruleByName;
    for (const auto& r : run.rules)
        ruleByName[r.name] = &r;

    Outcome out;
    std::vector<bool> used(hits.size(), false);
    for (const Label& label : post.labels) {
        const auto finders = rulesThatFind(label, text);
        const bool expected = run.name == kAll ? !finders.empty() : finders.count(run.name) > 0;
        std::vector<size_t> rows;
        for (size_t i = 0; i < hits.size(); ++i) {
            const bool same = hits[i].link == label.link ||
                              std::find(label.alternatives.begin(), label.alternatives.end(), hits[i].link) !=
                                  label.alternatives.end();
            if (same) rows.push_back(i);
        }
        if (!expected) continue; // rows of a rule that should not find the link count as extra below
        ++out.pairs;
        bool ok = !rows.empty();
        std::string got;
        for (size_t i : rows) {
            used[i] = true;
            const LinkHit& h = hits[i];
            const bool rowOk = h.code == label.code && passwordMatches(h, *ruleByName.at(h.ruleName), text, label);
            ok = ok && rowOk;
            got += "\n      got " + describe(h);
        }
        if (ok)
            ++out.right;
        else
            out.misses.push_back("  want " + u8(label.link) + " code=" + u8(label.code) +
                                 " pass=" + u8(label.password) + (rows.empty() ? "\n      got no row" : got));
    }
    for (size_t i = 0; i < hits.size(); ++i) {
        if (used[i]) continue;
        ++out.extra;
        out.misses.push_back("  extra " + describe(hits[i]));
    }
    return out;
}

std::vector<CorpusRun> runs() {
    std::vector<CorpusRun> out;
    CorpusRun all{kAll, {}};
    for (const auto& p : links::presetRules()) {
        all.rules.push_back(p.rule);
        out.push_back({u8(p.rule.name), {p.rule}});
    }
    out.insert(out.begin(), std::move(all));
    return out;
}

} // namespace

TEST(LinkCorpus, PostsComeOutAsLabelled) {
    const std::vector<Post> posts = loadCorpus();
    ASSERT_FALSE(posts.empty()) << "no posts in " << corpusDir();
    auto expectedFailures = loadExpectedFailures();
    const bool detail = std::getenv("QUARRION_CORPUS_DETAIL") != nullptr;
    std::set<std::string> ids;
    for (const Post& post : posts) {
        ids.insert(post.id);
        for (const Label& label : post.labels)
            EXPECT_FALSE(rulesThatFind(label, publicMethods::deleteBlankLine(post.text, 1)).empty())
                << post.id << ": no preset owns " << u8(label.link);
    }
    for (const auto& [id, run] : expectedFailures)
        EXPECT_TRUE(ids.count(id)) << "expected-failures.list names a post that does not exist: " << id;

    for (const CorpusRun& run : runs()) {
        Outcome total;
        int postsRight = 0;
        for (const Post& post : posts) {
            const Outcome o = score(post, run);
            total.pairs += o.pairs;
            total.right += o.right;
            total.extra += o.extra;
            if (!o.wrong()) ++postsRight;
            const bool listed = expectedFailures.erase({post.id, run.name}) > 0;
            std::string report;
            for (const auto& m : o.misses)
                report += m + "\n";
            if (o.wrong() && !listed)
                ADD_FAILURE() << post.id << " [" << run.name << "] is wrong and not in expected-failures.list:\n"
                              << report;
            if (!o.wrong() && listed)
                ADD_FAILURE() << post.id << " [" << run.name
                              << "] now comes out right: remove it from expected-failures.list";
            if (detail && o.wrong())
                std::cout << "MISS " << post.id << " [" << run.name << "] tags:" << post.tags << "\n" << report;
        }
        std::cout << "corpus " << run.name << ": " << total.right << "/" << total.pairs << " pairs right, "
                  << total.extra << " extra rows, " << postsRight << "/" << posts.size() << " posts right\n";
    }
    for (const auto& [id, run] : expectedFailures)
        ADD_FAILURE() << "expected-failures.list names a run that does not exist: " << id << " " << run;
}

// The posts one after another, as one capture large enough for its work to be shared out among
// threads: it gives exactly what the same capture gives on one thread.
TEST(LinkCorpus, ALargeCaptureSharedOutGivesWhatOneThreadGives) {
    const std::vector<Post> posts = loadCorpus();
    std::u32string capture;
    while (capture.size() < 1'000'000)
        for (const Post& post : posts)
            capture += post.text + U"\n\n";
    capture = publicMethods::deleteBlankLine(capture, 1);
    std::vector<LinkRule> rules;
    for (const auto& p : links::presetRules())
        rules.push_back(p.rule);
    links::ExtractHooks oneThread;
    oneThread.sideBySide = false;
    const links::CompositeResult alone = links::getCompositeHits(capture, rules, oneThread);
    const links::CompositeResult shared = links::getCompositeHits(capture, rules);
    ASSERT_FALSE(alone.budgetExceeded);
    ASSERT_FALSE(shared.budgetExceeded);
    ASSERT_GT(alone.hits.size(), 5000u); // enough for the hits to be shared out too
    ASSERT_EQ(alone.hits.size(), shared.hits.size());
    for (size_t i = 0; i < alone.hits.size(); ++i)
        ASSERT_EQ(std::to_string(alone.hits[i].position) + " " + describe(alone.hits[i]),
                  std::to_string(shared.hits[i].position) + " " + describe(shared.hits[i]))
            << "hit " << i;
}
