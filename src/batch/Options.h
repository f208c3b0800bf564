#pragma once
// The command line of quarrion-batch: the subcommand, the inputs and every option, parsed into
// the core's own settings structs. Nothing here touches a file.

#include "links/LinkRule.h"
#include "preprocess/Stages.h"
#include "text/TextOptions.h"

#include <optional>
#include <string>
#include <vector>

namespace batch {

enum class Command { None, Links, Text, Convert };
enum class HtmlMode { Auto, Always, Never };
enum class LinkFormat { Tsv, Csv, Json, Txt, Xlsx, Html };
enum class Progress { Auto, On, Off };

struct Options {
    Command command = Command::None;
    bool help = false;
    bool version = false;
    bool man = false; ///< the help as a man page (the build makes quarrion-batch.1 from it)

    std::vector<std::string> inputs; ///< as given; "-" is standard input; none means standard input
    bool recursive = false;
    std::string inputEncoding;         ///< empty: detected per file
    std::optional<std::string> output; ///< -o FILE; standard output when absent
    std::string encoding = "UTF-8";
    bool crlf = false;
    Progress progress = Progress::Auto;
    HtmlMode html = HtmlMode::Auto; ///< links default to Never (see parse)

    preprocess::StageSettings stages;

    // links
    std::optional<std::string> db;
    std::vector<std::string> ruleNames;
    bool presets = false;
    bool listRules = false;
    std::optional<int> position; ///< overrides excLocat and pwLocat
    std::optional<int> remarks;  ///< overrides the remark mode
    LinkFormat format = LinkFormat::Tsv;
    std::optional<std::string> templatePath;
    bool dedupe = false;
    bool header = true;

    // text
    text::CleanupOptions cleanup;
    text::InterceptOptions intercept;
    text::IndexOptions index;
    int joiner = 0;
    std::u32string separator;

    // convert
    int conversion = -1; ///< the common settings' conversion choice, 0..13
};

struct ParseResult {
    Options options;
    std::string error; ///< empty when the command line is valid
};

ParseResult parse(int argc, char** argv);

/// The help page (--help) and the same text as a man page (roff), both from one table.
std::string helpText();
std::string manPage();
std::string versionText();

} // namespace batch
