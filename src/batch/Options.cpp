#include "batch/Options.h"

#include "common/Utf.h"
#include "common/constant.h"
#include "text/ChapterIndex.h"

#include <array>
#include <cstring>
#include <string_view>

namespace batch {
namespace {

using namespace std::string_view_literals;

constexpr unsigned LINKS = 1, TEXT = 2, CONVERT = 4, ALL = LINKS | TEXT | CONVERT;

struct OptionRow {
    std::string_view name; ///< long name without "--"
    char shortName;        ///< 0 for none
    std::string_view arg;  ///< value placeholder; empty for a flag
    unsigned commands;
    std::string_view help;
};

struct Section {
    std::string_view title;
    std::vector<OptionRow> options;
};

/// Every option, once: the parser checks names and values against it and the help and the man
/// page are written from it.
const std::vector<Section>& sections() {
    static const std::vector<Section> table = {
        {"Inputs and output",
         {
             {"recursive", 'r', "", ALL, "Read every file under a directory given as input, in path order."},
             {"input-encoding", 0, "ENC", ALL,
              "Decode every input in ENC instead of detecting its encoding (UTF-8, GB2312, GB18030, GBK, BIG5, "
              "UTF-16). UTF-16 without a byte-order mark is read as little-endian, as Windows writes it."},
             {"output", 'o', "FILE", ALL,
              "Write to FILE instead of standard output. FILE appears only when the run ends, complete; a failed "
              "or interrupted run leaves any previous FILE as it was. A FIFO or a device (/dev/null) is written "
              "in place; FILE may not be one of the inputs."},
             {"encoding", 0, "ENC", ALL,
              "Encoding of the output: UTF-8 (default), GB2312, GB18030, GBK, BIG5 or UTF-16. JSON is always "
              "UTF-8."},
             {"crlf", 0, "", TEXT | CONVERT,
              "Write line feeds as CR LF, as the program's text export does. The txt, csv and html link formats "
              "always do."},
             {"progress", 0, "", ALL,
              "Always show the progress line on standard error. By default it is shown for 10 inputs or more "
              "when standard error is a terminal and the output is not (a file, or a pipe)."},
             {"no-progress", 0, "", ALL, "Never show the progress line."},
             {"help", 'h', "", ALL, "Show this help and exit."},
             {"version", 0, "", ALL, "Show the version and exit."},
         }},
        {"Preprocessing (the common settings)",
         {
             {"filter", 0, "TEXT", ALL,
              "Remove noise characters: TEXT is a pattern fragment, or one of 过滤汉字, 过滤中文字符, "
              "过滤汉字及中文字符."},
             {"filter-mode", 0, "MODE", ALL,
              "combine (组合, default: TEXT is an alternation) or chars (并列: a set of "
              "characters)."},
             {"filter-stage", 0, "STAGE", ALL, "before (default) or after the capture work."},
             {"convert", 0, "NAME", ALL,
              "Convert character classes: q2b, q2b-letters, q2b-digits, q2b-alnum, q2b-link, q2b-connect, "
              "q2b-punct, b2q, b2q-punct, html-escape, html-escape-numbers, html-unescape, s2t, t2s."},
             {"convert-stage", 0, "STAGE", ALL, "before (default) or after the capture work."},
             {"replace", 0, "FIND=REPL", ALL,
              "Replace every FIND by REPL. The first \"=\" not preceded by a backslash splits the two; write \\= "
              "for an \"=\" in FIND."},
             {"regex", 0, "", ALL, "FIND is a regular expression and REPL a template (\\1, \\g<name>)."},
             {"ignore-case", 0, "", ALL, "FIND matches regardless of letter case."},
             {"replace-stage", 0, "STAGE", ALL, "before (default) or after the capture work."},
         }},
        {"HTML",
         {
             {"html", 0, "", LINKS | TEXT, "Clean every input as HTML (清HTML格式)."},
             {"no-html", 0, "", LINKS | TEXT, "Never clean HTML."},
             {"auto-html", 0, "", LINKS | TEXT,
              "Clean .html and .htm files and inputs that hold markup. Default for text; links default to "
              "--no-html, as the program's link mode."},
         }},
        {"links options",
         {
             {"db", 0, "PATH", LINKS, "The system.db whose link rules --rule names (default: the program's)."},
             {"rule", 0, "NAME", LINKS, "Use the rule of that name; repeat for several (composite)."},
             {"presets", 0, "", LINKS, "Use every preset rule of the program."},
             {"list-rules", 0, "", LINKS, "List the rule names of the database and exit."},
             {"position", 0, "WHERE", LINKS,
              "Where codes and passwords are looked for, for every rule: auto, before or after the link."},
             {"remarks", 0, "MODE", LINKS,
              "Remark mode for every rule: none, above1, above2, above3, below1, below2, below3, line-before, "
              "line-after, line-both (or 0-9)."},
             {"format", 0, "FORMAT", LINKS,
              "tsv (default), csv, json, txt, xlsx or html. txt, xlsx and html are the program's exports (xlsx "
              "needs -o); tsv, csv and json add the file each link came from."},
             {"template", 0, "FILE", LINKS, "The HTML template (default: the program's Template.html)."},
             {"dedupe", 0, "", LINKS,
              "Remove duplicate links as the table does: of rows with the same share (http and https, a trailing "
              "# and Quark's #/list/share alike) the drive rule's row stays before the address rule's, then the "
              "one with the longest code, the longest remark, the last; it takes a code or remark it lacks from "
              "the rows removed."},
             {"no-header", 0, "", LINKS, "No title line in tsv and csv."},
         }},
        {"text options",
         {
             {"keep-blank-lines", 0, "", TEXT, "Keep lines of white space only (清空行 off)."},
             {"keep-indent", 0, "", TEXT, "Keep white space at line starts (清行首空格 off)."},
             {"mode", 0, "MODE", TEXT,
              "Interception: none (default), after, before, between, between-all, lines-with, lines-without, "
              "shorter, longer, length, length-between (or 0-10)."},
             {"key1", 0, "PATTERN", TEXT, "Keyword 1 (a regular expression; case is ignored)."},
             {"key2", 0, "PATTERN", TEXT, "Keyword 2."},
             {"len1", 0, "N", TEXT, "Line length 1 (default 50)."},
             {"len2", 0, "N", TEXT, "Line length 2 (default 100)."},
             {"match", 0, "HOW", TEXT,
              "When keywords do not match: miss-empty (default), miss-keep, half-empty, half-partial (or 0-3)."},
             {"keywords", 0, "HOW", TEXT,
              "Whether the keywords' matches belong to the cut: both (default), neither, key1, key2 (or 0-3)."},
             {"index", 0, "STYLE", TEXT,
              "Chapter number in front of each input, a style holding 1, 一, 壹 or １ (第1章, 第一章, (一)、 …)."},
             {"start", 0, "N", TEXT, "The first chapter number (default 1)."},
             {"index-newline", 0, "", TEXT, "Put the chapter number on a line of its own (换行)."},
             {"join", 0, "JOINER", TEXT,
              "Between inputs: direct (default), newline (确保换行), blank-line (添加空行), separator (插入字符)."},
             {"separator", 0, "TEXT", TEXT, "The separator of --join separator; \\n is a line feed."},
         }},
    };
    return table;
}

const OptionRow* findLong(std::string_view name) {
    for (const Section& s : sections())
        for (const OptionRow& o : s.options)
            if (o.name == name) return &o;
    return nullptr;
}

const OptionRow* findShort(char c) {
    for (const Section& s : sections())
        for (const OptionRow& o : s.options)
            if (o.shortName == c) return &o;
    return nullptr;
}

std::string_view commandName(Command c) {
    switch (c) {
    case Command::Links:
        return "links";
    case Command::Text:
        return "text";
    case Command::Convert:
        return "convert";
    default:
        return "";
    }
}

unsigned commandBit(Command c) {
    return c == Command::Links ? LINKS : c == Command::Text ? TEXT : c == Command::Convert ? CONVERT : ALL;
}

/// A value given by name, by number or by the program's own label.
struct Choice {
    std::vector<std::string_view> names;
    std::vector<std::string_view> labels; ///< the program's texts, same order; may be empty
    bool numbers = true;
};

std::string joinNames(const std::vector<std::string_view>& names) {
    std::string out;
    for (std::string_view n : names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

std::optional<int> pick(const Choice& choice, std::string_view value) {
    for (size_t i = 0; i < choice.names.size(); ++i)
        if (choice.names[i] == value) return static_cast<int>(i);
    for (size_t i = 0; i < choice.labels.size(); ++i)
        if (choice.labels[i] == value) return static_cast<int>(i);
    if (choice.numbers && !value.empty() && value.size() <= 2 &&
        value.find_first_not_of("0123456789") == std::string_view::npos) {
        const int n = std::stoi(std::string(value));
        if (n >= 0 && static_cast<size_t>(n) < choice.names.size()) return n;
    }
    return std::nullopt;
}

template <size_t N> std::vector<std::string_view> labels(const std::array<std::string_view, N>& a) {
    return std::vector<std::string_view>(a.begin(), a.end());
}

const Choice kStage{{"off", "before", "after"}, {"不过滤", "先过滤", "先捕获"}, false};
const Choice kFilterMode{{"combine", "chars"}, {"组合", "并列"}};
const Choice kConvert{{"q2b", "q2b-letters", "q2b-digits", "q2b-alnum", "q2b-link", "q2b-connect", "q2b-punct", "b2q",
                       "b2q-punct", "html-escape", "html-escape-numbers", "html-unescape", "s2t", "t2s"},
                      {"全角转半角", "转半角：字母", "转半角：数字", "转半角：字母+数字", "转半角：链接符号",
                       "转半角：连接符号", "转半角：标点符号", "半角转全角", "转全角：标点符号", "HTML换转义符名称",
                       "HTML换转义符编号", "转义符转HTML", "简体转繁体", "繁体转简体"}};
const Choice kPosition{{"auto", "before", "after"}, labels(constant::LIST_STR_COMBOBOX_LOCAT)};
const Choice kRemarks{
    {"none", "above1", "above2", "above3", "below1", "below2", "below3", "line-before", "line-after", "line-both"},
    labels(constant::LIST_STR_COMBOBOX_REMARKS)};
const Choice kFormat{{"tsv", "csv", "json", "txt", "xlsx", "html"}, {}, false};
const Choice kMode{{"none", "after", "before", "between", "between-all", "lines-with", "lines-without", "shorter",
                    "longer", "length", "length-between"},
                   labels(constant::LIST_STR_COMBOBOX_INTERCEPT)};
const Choice kMatch{{"miss-empty", "miss-keep", "half-empty", "half-partial"},
                    labels(constant::LIST_STR_COMBOBOX_INTERCEPT_HANDLE)};
const Choice kKeywords{{"both", "neither", "key1", "key2"}, labels(constant::LIST_STR_COMBOBOX_INCLUDE_HANDLE)};
const Choice kJoin{{"direct", "newline", "blank-line", "separator"}, labels(constant::LIST_STR_COMBOBOX_CONNECT)};

/// The program's encodings, as the settings dialog names them.
constexpr std::array<std::string_view, 6> kEncodings = {"UTF-8", "GB2312", "GB18030", "GBK", "BIG5", "UTF-16"};

std::optional<std::string> encodingName(std::string_view value) {
    auto upper = [](std::string_view s) {
        std::string out(s);
        for (char& c : out)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return out;
    };
    std::string v = upper(value);
    if (v == "UTF8") v = "UTF-8";
    if (v == "UTF16") v = "UTF-16";
    for (std::string_view e : kEncodings)
        if (v == e) return std::string(e);
    return std::nullopt;
}

bool isWholeNumber(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const size_t digits = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i;
    if (i == digits || i - digits > 9) return false;
    while (i < s.size() && s[i] == ' ')
        ++i;
    return i == s.size();
}

class Parser {
public:
    Parser(int argc, char** argv) : args_(argv + 1, argv + argc) {}

    ParseResult run() {
        ParseResult result;
        Options& o = result.options;
        bool optionsEnded = false;
        bool htmlGiven = false;
        for (size_t i = 0; i < args_.size() && error_.empty(); ++i) {
            std::string_view arg = args_[i];
            if (optionsEnded || arg == "-" || arg.size() < 2 || arg[0] != '-') {
                positional(o, arg);
                continue;
            }
            if (arg == "--") {
                optionsEnded = true;
                continue;
            }
            const OptionRow* spec = nullptr;
            std::optional<std::string> value;
            std::string shown;
            if (arg.starts_with("--")) {
                std::string_view name = arg.substr(2);
                if (auto eq = name.find('='); eq != std::string_view::npos) {
                    value = std::string(name.substr(eq + 1));
                    name = name.substr(0, eq);
                }
                spec = findLong(name);
                shown = "--" + std::string(name);
            } else {
                spec = findShort(arg[1]);
                shown = std::string(arg.substr(0, 2));
                if (arg.size() > 2) value = std::string(arg.substr(2));
            }
            if (arg == "--man") { // not listed: the build makes the man page with it
                o.man = true;
                continue;
            }
            if (!spec) {
                error_ = "unknown option " + shown;
                break;
            }
            if (spec->arg.empty() && value && arg.starts_with("--")) {
                error_ = "option " + shown + " takes no value";
                break;
            }
            if (spec->arg.empty() && value) {
                // Flags given together, as in -rh.
                for (char c : *value) {
                    const OptionRow* more = findShort(c);
                    if (!more || !more->arg.empty()) {
                        error_ = "unknown option -" + std::string(1, c);
                        break;
                    }
                    flag(o, *more);
                }
                flag(o, *spec);
                continue;
            }
            if (!spec->arg.empty() && !value) {
                if (i + 1 >= args_.size()) {
                    error_ = "option " + shown + " needs a value (" + std::string(spec->arg) + ")";
                    break;
                }
                value = args_[++i];
            }
            used_.push_back(spec);
            if (spec->name == "html" || spec->name == "no-html" || spec->name == "auto-html") htmlGiven = true;
            if (spec->arg.empty())
                flag(o, *spec);
            else
                withValue(o, *spec, shown, *value);
        }
        if (error_.empty() && !o.help && !o.version && !o.man) finish(o, htmlGiven);
        result.error = error_;
        return result;
    }

private:
    void positional(Options& o, std::string_view arg) {
        if (o.command == Command::None) {
            if (arg == "links")
                o.command = Command::Links;
            else if (arg == "text")
                o.command = Command::Text;
            else if (arg == "convert")
                o.command = Command::Convert;
            else if (arg == "help")
                o.help = true;
            else
                error_ = "unknown command \"" + std::string(arg) + "\" (links, text or convert)";
            return;
        }
        if (o.command == Command::Convert && o.conversion < 0) {
            const Choice conversions{{"s2t", "t2s", "q2b", "b2q", "html-unescape", "html-escape"}, {}, false};
            static constexpr int kChoice[] = {12, 13, 0, 7, 11, 9};
            if (auto c = pick(conversions, arg))
                o.conversion = kChoice[*c];
            else if (auto any = pick(kConvert, arg))
                o.conversion = *any;
            else
                error_ = "unknown conversion \"" + std::string(arg) +
                         "\" (s2t, t2s, q2b, b2q, html-unescape, "
                         "html-escape, or any --convert name)";
            return;
        }
        o.inputs.emplace_back(arg);
    }

    void flag(Options& o, const OptionRow& spec) {
        const std::string_view n = spec.name;
        if (n == "help")
            o.help = true;
        else if (n == "version")
            o.version = true;
        else if (n == "recursive")
            o.recursive = true;
        else if (n == "crlf")
            o.crlf = true;
        else if (n == "progress")
            o.progress = Progress::On;
        else if (n == "no-progress")
            o.progress = Progress::Off;
        else if (n == "regex")
            o.stages.regular = 1;
        else if (n == "ignore-case")
            ignoreCase_ = true;
        else if (n == "html")
            o.html = HtmlMode::Always;
        else if (n == "no-html")
            o.html = HtmlMode::Never;
        else if (n == "auto-html")
            o.html = HtmlMode::Auto;
        else if (n == "presets")
            o.presets = true;
        else if (n == "list-rules")
            o.listRules = true;
        else if (n == "dedupe")
            o.dedupe = true;
        else if (n == "no-header")
            o.header = false;
        else if (n == "keep-blank-lines")
            o.cleanup.blankLink = false;
        else if (n == "keep-indent")
            o.cleanup.blankIndent = false;
        else if (n == "index-newline")
            o.index.lineBreak = true;
    }

    bool choose(const Choice& choice, const std::string& shown, const std::string& value, int& out) {
        if (auto v = pick(choice, value)) {
            out = *v;
            return true;
        }
        error_ = "invalid value \"" + value + "\" for " + shown + " (one of: " + joinNames(choice.names) + ")";
        return false;
    }

    void stage(const std::string& shown, const std::string& value, int& out) {
        int v = 0;
        if (!choose(kStage, shown, value, v)) return;
        if (v == 0) error_ = "invalid value \"off\" for " + shown + " (one of: before, after)";
        out = v;
    }

    void withValue(Options& o, const OptionRow& spec, const std::string& shown, const std::string& value) {
        const std::string_view n = spec.name;
        int v = 0;
        if (n == "input-encoding" || n == "encoding") {
            auto e = encodingName(value);
            if (!e) {
                error_ = "unknown encoding \"" + value + "\" for " + shown +
                         " (one of: " + joinNames(std::vector<std::string_view>(kEncodings.begin(), kEncodings.end())) +
                         ")";
                return;
            }
            (n == "encoding" ? o.encoding : o.inputEncoding) = *e;
            encodingGiven_ = encodingGiven_ || n == "encoding";
        } else if (n == "output") {
            if (value.empty()) error_ = "option " + shown + " needs a file name";
            o.output = value;
        } else if (n == "filter") {
            o.stages.filterCode = utf::toU32(value);
            filterGiven_ = true;
        } else if (n == "filter-mode") {
            if (choose(kFilterMode, shown, value, v)) o.stages.filterMode = v;
        } else if (n == "filter-stage") {
            stage(shown, value, filterStage_);
        } else if (n == "convert") {
            if (choose(kConvert, shown, value, v)) {
                o.stages.convertChoice = v;
                convertGiven_ = true;
            }
        } else if (n == "convert-stage") {
            stage(shown, value, convertStage_);
        } else if (n == "replace") {
            replace_ = value;
        } else if (n == "replace-stage") {
            stage(shown, value, replaceStage_);
        } else if (n == "db") {
            o.db = value;
        } else if (n == "rule") {
            o.ruleNames.push_back(value);
        } else if (n == "position") {
            if (choose(kPosition, shown, value, v)) o.position = v;
        } else if (n == "remarks") {
            if (choose(kRemarks, shown, value, v)) o.remarks = v;
        } else if (n == "format") {
            if (choose(kFormat, shown, value, v)) o.format = static_cast<LinkFormat>(v);
        } else if (n == "template") {
            o.templatePath = value;
        } else if (n == "mode") {
            if (choose(kMode, shown, value, v)) o.intercept.mode = v;
        } else if (n == "key1") {
            o.intercept.key1 = utf::toU32(value);
        } else if (n == "key2") {
            o.intercept.key2 = utf::toU32(value);
        } else if (n == "len1" || n == "len2") {
            if (!isWholeNumber(value)) {
                error_ = "invalid value \"" + value + "\" for " + shown + " (a whole number)";
                return;
            }
            (n == "len1" ? o.intercept.length1 : o.intercept.length2) = utf::toU32(value);
        } else if (n == "match") {
            if (choose(kMatch, shown, value, v)) o.intercept.handle = v;
        } else if (n == "keywords") {
            if (choose(kKeywords, shown, value, v)) o.intercept.include = v;
        } else if (n == "index") {
            o.index.style = value == "none" ? std::u32string(text::STR_INDEX_NONE) : utf::toU32(value);
        } else if (n == "start") {
            if (!isWholeNumber(value)) {
                error_ = "invalid value \"" + value + "\" for " + shown + " (a whole number)";
                return;
            }
            o.index.startIndex = utf::toU32(value);
        } else if (n == "join") {
            if (choose(kJoin, shown, value, v)) o.joiner = v;
        } else if (n == "separator") {
            o.separator = utf::toU32(value);
        }
    }

    /// Checks that need the whole command line: options of another command, missing values.
    void finish(Options& o, bool htmlGiven) {
        if (o.command == Command::None) {
            error_ = "no command given (links, text or convert); see --help";
            return;
        }
        for (const OptionRow* spec : used_) {
            if ((spec->commands & commandBit(o.command)) == 0) {
                error_ =
                    "option --" + std::string(spec->name) + " does not apply to " + std::string(commandName(o.command));
                return;
            }
        }
        if (o.command == Command::Convert && o.conversion < 0) {
            error_ = "convert needs a conversion (s2t, t2s, q2b, b2q, html-unescape, html-escape)";
            return;
        }
        if (o.command == Command::Links && !htmlGiven) o.html = HtmlMode::Never;
        if (filterGiven_) o.stages.filterStage = filterStage_;
        if (convertGiven_) o.stages.convertStage = convertStage_;
        if (replace_) {
            // FIND=REPL: the first "=" without a backslash before it splits; "\=" in a literal FIND is "=".
            const std::string& r = *replace_;
            size_t split = std::string::npos;
            for (size_t i = 0; i < r.size(); ++i) {
                if (r[i] == '\\' && i + 1 < r.size()) {
                    ++i;
                    continue;
                }
                if (r[i] == '=') {
                    split = i;
                    break;
                }
            }
            if (split == std::string::npos) {
                error_ = "invalid value \"" + r + "\" for --replace (FIND=REPL)";
                return;
            }
            std::string find = r.substr(0, split);
            if (!o.stages.regular) {
                std::string plain;
                for (size_t i = 0; i < find.size(); ++i) {
                    if (find[i] == '\\' && i + 1 < find.size() && find[i + 1] == '=') continue;
                    plain.push_back(find[i]);
                }
                find = std::move(plain);
            }
            if (find.empty()) {
                error_ = "--replace needs a FIND text before \"=\"";
                return;
            }
            o.stages.findText = utf::toU32(find);
            o.stages.replaceText = utf::toU32(r.substr(split + 1));
            o.stages.replaceStage = replaceStage_;
        }
        o.stages.caseSensitive = ignoreCase_ ? 0 : 1;
        if ((o.stages.regular || ignoreCase_) && !replace_) {
            error_ = std::string(o.stages.regular ? "--regex" : "--ignore-case") + " needs --replace";
            return;
        }
        if (o.command == Command::Links) {
            if (o.format == LinkFormat::Xlsx && (!o.output || *o.output == "-")) {
                error_ = "--format xlsx needs -o FILE";
                return;
            }
            if (o.format == LinkFormat::Json && encodingGiven_ && o.encoding != "UTF-8") {
                error_ = "--format json is always UTF-8";
                return;
            }
            if (!o.listRules && !o.presets && o.ruleNames.empty()) {
                error_ = "links needs --rule NAME or --presets";
                return;
            }
        }
    }

    std::vector<std::string> args_;
    std::vector<const OptionRow*> used_;
    std::string error_;
    bool ignoreCase_ = false;
    bool encodingGiven_ = false;
    bool filterGiven_ = false, convertGiven_ = false;
    int filterStage_ = preprocess::STAGE_BEFORE, convertStage_ = preprocess::STAGE_BEFORE,
        replaceStage_ = preprocess::STAGE_BEFORE;
    std::optional<std::string> replace_;
};

// ---- help and man page ---------------------------------------------------------------------------

constexpr std::string_view kName = "quarrion-batch";
constexpr std::string_view kSummary = "harvest links, clean text and convert characters in saved files";

constexpr std::array<std::string_view, 4> kSynopsis = {
    "quarrion-batch links (--rule NAME... | --presets) [OPTION]... [FILE|DIR|-]...",
    "quarrion-batch text [OPTION]... [FILE|DIR|-]...",
    "quarrion-batch convert CONVERSION [OPTION]... [FILE|DIR|-]...",
    "quarrion-batch --help | --version",
};

constexpr std::string_view kDescription =
    "Runs Quarrion's capture pipelines over saved files instead of the clipboard. Each input is one capture: "
    "links finds download links with their extraction codes (提取码), archive passwords (解压密码) and remarks by "
    "the link rules of a system.db, as the link table would list them; text runs the text-mode cleanup, keyword "
    "interception and chapter numbering and joins the inputs as the text box would; convert applies one of the "
    "character conversions (s2t, t2s, q2b, b2q, html-unescape, html-escape). Inputs are files in any encoding the "
    "program reads (detected per file), directories with -r, and - for standard input (the default). Every "
    "option is checked before anything is read or written.";

constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kExitStatus = {{
    {"0", "Every input was read and its result written."},
    {"1", "Some input could not be read (a file, or a folder under -r), its result cannot be written in the "
          "encoding, or it was too complex to match in time (some of its links or codes may be missing); the rest "
          "was done."},
    {"2", "Bad usage: an unknown option or value, a pattern that does not compile, an unknown rule, a database "
          "or template that cannot be read, or an output file that cannot be written or is one of the inputs; "
          "nothing is written. Or the output failed while it was written (a full disk, a closed pipe); a FILE "
          "of -o then stays as it was."},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kExamples = {{
    {"quarrion-batch links --presets -r saved-posts/ --format csv -o links.csv",
     "Every preset rule over a folder of saved posts, one CSV row per link with the file it came from."},
    {"quarrion-batch links --rule 百度网盘 --rule 夸克网盘 --dedupe --format xlsx -o links.xlsx *.txt",
     "Two rules of the program's database, duplicates removed, as the program's workbook."},
    {"quarrion-batch links --presets --format html -o links.html page.html --html",
     "A saved page cleaned of its markup, exported through the HTML template."},
    {"quarrion-batch text --mode between --key1 '正文开始' --key2 '正文结束' --keywords neither --index 第1章 "
     "--join blank-line "
     "-r chapters/ -o book.txt",
     "The text between two keywords of every chapter file, numbered 第1章, 第2章 … and joined by blank lines."},
    {"quarrion-batch convert t2s --encoding GBK old.txt > new.txt",
     "Traditional to simplified Chinese, written in GBK."},
    {"cat dump.txt | quarrion-batch text --filter '★|☆' --replace '广告=' --no-html",
     "Noise characters and a word removed from standard input."},
}};

std::string optionHead(const OptionRow& o) {
    std::string head;
    if (o.shortName) head += "-" + std::string(1, o.shortName) + ", ";
    head += "--" + std::string(o.name);
    if (!o.arg.empty()) head += " " + std::string(o.arg);
    return head;
}

/// Wraps a text at 100 columns (display columns: CJK characters count two), each line indented.
std::string wrap(std::string_view text, size_t indent, size_t width = 100) {
    std::string out, line;
    size_t lineWidth = 0;
    const std::u32string words = utf::toU32(text);
    size_t start = 0;
    auto flushWord = [&](std::u32string_view word) {
        size_t w = 0;
        for (char32_t c : word)
            w += c > 0x7F ? 2 : 1;
        if (lineWidth > 0 && indent + lineWidth + 1 + w > width) {
            out += std::string(indent, ' ') + line + "\n";
            line.clear();
            lineWidth = 0;
        }
        if (lineWidth > 0) {
            line += " ";
            ++lineWidth;
        }
        line += utf::toU8(word);
        lineWidth += w;
    };
    for (size_t i = 0; i <= words.size(); ++i) {
        if (i == words.size() || words[i] == U' ') {
            if (i > start) flushWord(std::u32string_view(words).substr(start, i - start));
            start = i + 1;
        }
    }
    if (!line.empty()) out += std::string(indent, ' ') + line + "\n";
    return out;
}

std::string commandsOf(unsigned commands) {
    if (commands == ALL) return "";
    std::string out;
    if (commands & LINKS) out += "links";
    if (commands & TEXT) out += out.empty() ? "text" : ", text";
    if (commands & CONVERT) out += out.empty() ? "convert" : ", convert";
    return " [" + out + "]";
}

/// Text for roff: backslashes doubled, a leading dot or quote guarded, "-" as a real minus.
std::string roff(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out.push_back(c);
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

} // namespace

ParseResult parse(int argc, char** argv) {
    return Parser(argc, argv).run();
}

std::string versionText() {
    return std::string(kName) + " (" + std::string(constant::STR_SOFTWARE_NAME) + ") " +
           std::string(constant::STR_VERSION) + "\n";
}

std::string helpText() {
    std::string out = "Usage:\n";
    for (std::string_view s : kSynopsis)
        out += "  " + std::string(s) + "\n";
    out += "\n" + wrap(kDescription, 0) + "\n";
    for (const Section& s : sections()) {
        out += std::string(s.title) + ":\n";
        for (const OptionRow& o : s.options) {
            out += "  " + optionHead(o) + commandsOf(o.commands) + "\n";
            out += wrap(o.help, 6);
        }
        out += "\n";
    }
    out += "Exit status:\n";
    for (const auto& [code, text] : kExitStatus)
        out += "  " + std::string(code) + "  " + wrap(text, 5).substr(5);
    out += "\nExamples:\n";
    for (const auto& [command, text] : kExamples) {
        out += "  " + std::string(command) + "\n";
        out += wrap(text, 6);
    }
    return out;
}

std::string manPage() {
    std::string v = versionText();
    v.pop_back();
    std::string out = ".TH QUARRION-BATCH 1 \"\" \"" + roff(v) + "\" \"User Commands\"\n";
    out += ".SH NAME\n" + roff(kName) + " \\- " + roff(kSummary) + "\n";
    out += ".SH SYNOPSIS\n";
    for (std::string_view s : kSynopsis)
        out += ".B " + roff(s) + "\n.br\n";
    out += ".SH DESCRIPTION\n" + roff(kDescription) + "\n";
    for (const Section& s : sections()) {
        std::string title(s.title);
        for (char& c : title)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        out += ".SH \"" + roff(title) + "\"\n";
        for (const OptionRow& o : s.options)
            out += ".TP\n.B " + roff(optionHead(o) + commandsOf(o.commands)) + "\n" + roff(o.help) + "\n";
    }
    out += ".SH \"EXIT STATUS\"\n";
    for (const auto& [code, text] : kExitStatus)
        out += ".TP\n.B " + std::string(code) + "\n" + roff(text) + "\n";
    out += ".SH EXAMPLES\n";
    for (const auto& [command, text] : kExamples)
        out += ".TP\n.B " + roff(command) + "\n" + roff(text) + "\n";
    return out;
}

} // namespace batch
