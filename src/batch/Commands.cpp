#include "batch/Commands.h"

#include "batch/Io.h"
#include "batch/WorkPool.h"
#include "common/ProgramPath.h"
#include "common/SideBySide.h"
#include "common/Utf.h"
#include "common/constant.h"
#include "links/ExcelExport.h"
#include "links/LinkExport.h"
#include "links/LinkExportFiles.h"
#include "links/LinkCapture.h"
#include "links/LinkRowFormats.h"
#include "links/LinkTableOps.h"
#include "links/Patterns.h"
#include "links/PresetRules.h"
#include "links/RuleStore.h"
#include "preprocess/StageRunner.h"
#include "store/FileHelpers.h"
#include "text/ChapterIndex.h"
#include "text/TextAssembly.h"
#include "text/TextCapture.h"
#include "text/TextCleanup.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace batch {
namespace {

constexpr int kOk = 0, kSomeFailed = 1, kUsage = 2;
/// The input bytes read ahead of the one being written, at most.
constexpr uintmax_t kAheadBytes = 32u << 20;

std::string u8(std::u32string_view text) {
    return utf::toU8(text);
}

/// The progress line is for a person watching a terminal while the result goes elsewhere: many
/// inputs, standard error a terminal, and the output a file or a pipe rather than that terminal.
bool wantsProgress(const Options& o, size_t inputs) {
    if (o.progress != Progress::Auto) return o.progress == Progress::On;
    const bool outputOnTerminal = (!o.output || *o.output == "-") && isTerminal(stdout);
    return inputs >= 10 && isTerminal(stderr) && !outputOnTerminal;
}

bool isHtmlFile(const Input& input) {
    std::string ext = utf::pathToU8(input.path.extension());
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == ".html" || ext == ".htm";
}

/// Whether the input goes through the HTML cleanup: always, never, or (auto) when it is an HTML
/// file by name or holds markup by the cleanup's own test.
bool cleansHtml(HtmlMode mode, const Input& input, std::u32string_view text) {
    if (mode == HtmlMode::Always) return true;
    if (mode == HtmlMode::Never) return false;
    return isHtmlFile(input) || text::hasHtmlMarkup(text);
}

/// The text of a page that goes through the HTML cleanup; any other text as it is, uncopied.
std::u32string pageToText(HtmlMode mode, const Input& input, std::u32string text) {
    if (cleansHtml(mode, input, text)) return text::getHtml2Text(text);
    return text;
}

/// The preprocessing steps as the common settings run them; a box that does not compile is a
/// usage error here, before any input is read.
std::optional<preprocess::StageRunner> stageRunner(const Options& o) {
    preprocess::StageRunner runner(o.stages);
    const unsigned faults = runner.faults();
    if (faults & preprocess::FAULT_FILTER_PATTERN) {
        complain("--filter: \"" + u8(o.stages.filterCode) + "\" is not a valid pattern");
        return std::nullopt;
    }
    if (faults & preprocess::FAULT_FIND_PATTERN) {
        complain("--replace: \"" + u8(o.stages.findText) + "\" is not a valid pattern");
        return std::nullopt;
    }
    if (faults & preprocess::FAULT_REPLACE_TEMPLATE) {
        complain("--replace: \"" + u8(o.stages.replaceText) + "\" refers to a group the pattern does not have");
        return std::nullopt;
    }
    return runner;
}

/// The steps of one stage; the text itself (not a copy) when no step stands at that stage, which
/// for a large file saves a pass and a copy of it.
std::u32string runStage(const preprocess::StageRunner& runner, std::u32string text, int stage) {
    const preprocess::StageSettings& s = runner.settings();
    if (s.filterStage != stage && s.convertStage != stage && s.replaceStage != stage) return text;
    return runner.run(text, stage).text;
}

/// The inputs, unless one of them is the output file, which the run would overwrite while it reads
/// it (a -r walk leaves that file out by itself).
std::optional<std::vector<Input>> inputsFor(const Options& o, bool& failed) {
    std::vector<Input> inputs = gatherInputs(o.inputs, o.recursive, failed, o.output);
    if (const Input* same = inputThatIs(inputs, o.output)) {
        complain(same->shown + ": is also the output file; write the result to another file");
        return std::nullopt;
    }
    return inputs;
}

/// Runs every input through `each`, with the progress line; false when some input was unreadable.
template <class Each> bool forEachInput(const Options& o, const std::vector<Input>& inputs, Each each) {
    ProgressLine progress(wantsProgress(o, inputs.size()), inputs.size());
    bool allRead = true;
    for (size_t i = 0; i < inputs.size(); ++i) {
        std::optional<std::u32string> text = readInput(inputs[i], o.inputEncoding);
        if (!text)
            allRead = false;
        else if (!each(inputs[i], std::move(*text)))
            allRead = false;
        progress.step(i + 1);
    }
    return allRead;
}

/// The bytes an input will hold once read: what bounds how many are read ahead. Standard input,
/// of unknown size, is never read beside another.
uintmax_t aheadBytes(const Input& input) {
    if (input.isStdin) return kAheadBytes;
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(input.path, ec);
    return ec ? 0 : size;
}

/// forEachInput with the work of each input done on worker threads: `work(input, text)` runs
/// there and `emit(input, result)` here, in input order, with each input's messages just before.
/// Inputs are read and worked on ahead of the one being written while their bytes together stay
/// within kAheadBytes (one always goes), so a run of large files holds one at a time as before.
template <class Work, class Emit>
bool forEachInputAside(const Options& o, const std::vector<Input>& inputs, Work work, Emit emit) {
    const size_t threads = WorkPool::threadsFor(inputs.size());
    if (threads == 1)
        return forEachInput(o, inputs,
                            [&](const Input& input, std::u32string text) { return emit(input, work(input, std::move(text))); });
    using Result = decltype(work(inputs.front(), std::u32string()));
    struct Done {
        std::optional<Result> result; // none when the input could not be read
        std::vector<std::string> complaints;
    };
    // A job is a few neighbouring inputs: handing each small post to a thread on its own would
    // cost more in waking threads than the post's work.
    struct Job {
        std::future<std::vector<Done>> done;
        size_t first, last;
        uintmax_t bytes;
    };
    constexpr uintmax_t kJobBytes = 256u << 10;
    const size_t jobInputs = std::clamp<size_t>(inputs.size() / (8 * threads), 1, 64);
    ProgressLine progress(wantsProgress(o, inputs.size()), inputs.size());
    WorkPool pool(threads);
    std::deque<Job> jobs;
    uintmax_t bytesAhead = 0;
    size_t next = 0;
    bool allRead = true;
    while (next < inputs.size() || !jobs.empty()) {
        while (next < inputs.size() && jobs.size() < 4 * threads) {
            uintmax_t bytes = aheadBytes(inputs[next]);
            if (!jobs.empty() && bytesAhead + bytes > kAheadBytes) break;
            size_t last = next + 1;
            while (last < inputs.size() && last - next < jobInputs && bytes < kJobBytes) {
                const uintmax_t more = aheadBytes(inputs[last]);
                if (bytes + more > kJobBytes || bytesAhead + bytes + more > kAheadBytes) break;
                bytes += more;
                ++last;
            }
            jobs.push_back({pool.submit([&, first = next, last] {
                                std::vector<Done> done(last - first);
                                for (size_t i = first; i < last; ++i) {
                                    HeldComplaints held;
                                    if (auto text = readInput(inputs[i], o.inputEncoding))
                                        done[i - first].result.emplace(work(inputs[i], std::move(*text)));
                                    done[i - first].complaints = held.take();
                                }
                                return done;
                            }),
                            next, last, bytes});
            bytesAhead += bytes;
            next = last;
        }
        Job job = std::move(jobs.front());
        jobs.pop_front();
        std::vector<Done> done = job.done.get();
        for (size_t i = job.first; i < job.last; ++i) {
            Done& d = done[i - job.first];
            for (const std::string& message : d.complaints)
                complain(message);
            if (!d.result || !emit(inputs[i], std::move(*d.result))) allRead = false;
            d.result.reset();
            progress.step(i + 1);
        }
        bytesAhead -= job.bytes;
    }
    return allRead;
}

void unmappable(const Input& input, const Output& out) {
    complain(input.shown + ": its result holds characters that " + out.encoding() + " cannot represent; skipped");
}

// ---- links ---------------------------------------------------------------------------------------

// The program's own files: the database it writes and the template it ships.
std::filesystem::path defaultDb() {
    return constant::dataFile(constant::STR_SETUP_DB);
}

std::filesystem::path defaultTemplate() {
    return constant::shareFile(std::string(constant::STR_IMAGES_DIR) + "/" +
                               std::string(constant::STR_HTML_TEMPLATE_FILE));
}

std::optional<std::vector<links::LinkRule>> selectedRules(const Options& o) {
    std::vector<links::LinkRule> rules;
    if (o.presets) {
        for (const links::PresetRule& p : links::presetRules())
            rules.push_back(p.rule);
    }
    if (!o.ruleNames.empty() || o.listRules) {
        const std::filesystem::path db = o.db ? pathOf(*o.db) : defaultDb();
        std::string error;
        const auto stored = links::readAllRules(db, &error);
        if (!stored) {
            complain("--db: cannot read the rules of " + utf::pathToU8(db) + " (" + error + ")" +
                     (o.db ? "" : "; start the program once to make it, or give --db PATH"));
            return std::nullopt;
        }
        if (o.listRules) {
            errno = 0; // what a failed write to standard output leaves is its reason
            for (const links::LinkRule& r : *stored)
                std::printf("%s\n", u8(r.name).c_str());
            return rules;
        }
        for (const std::string& name : o.ruleNames) {
            const std::u32string wanted = utf::toU32(name);
            auto found = std::find_if(stored->begin(), stored->end(),
                                      [&](const links::LinkRule& r) { return r.name == wanted; });
            if (found == stored->end()) {
                complain("--rule: no rule named \"" + name + "\" in " + utf::pathToU8(db));
                return std::nullopt;
            }
            rules.push_back(*found);
        }
    }
    for (links::LinkRule& rule : rules) {
        if (o.position) rule.excLocat = rule.pwLocat = *o.position;
        if (o.remarks) rule.remarks = *o.remarks;
        if (!links::ruleCompiles(rule)) {
            complain("--rule: the expression of rule \"" + u8(rule.name) + "\" does not compile");
            return std::nullopt;
        }
    }
    return rules;
}

struct Row {
    links::LinkRecord record;
    std::u32string file;
};

/// Writes the rows in the chosen format. Rows of one input go out together, so an input whose rows
/// the encoding cannot hold is skipped whole.
class RowWriter {
public:
    RowWriter(const Options& o, Output& out) : o_(o), out_(out) {}

    /// True for the formats written as the rows come (no numbering that dedupe could change).
    bool streams() const {
        return !o_.dedupe &&
               (o_.format == LinkFormat::Tsv || o_.format == LinkFormat::Csv || o_.format == LinkFormat::Json);
    }

    bool begin() {
        if (o_.format == LinkFormat::Tsv && o_.header) return out_.text(links::tsvTitles());
        if (o_.format == LinkFormat::Csv && o_.header) return out_.text(links::csvTitles());
        if (o_.format == LinkFormat::Json) return out_.text(U"[");
        return true;
    }

    bool rows(const std::vector<Row>& rows) {
        std::u32string chunk;
        size_t n = next_;
        for (const Row& r : rows)
            append(chunk, ++n, r.record, r.file);
        if (!out_.text(chunk)) return false;
        next_ = n;
        return true;
    }

    /// The rows of one capture's hits, written a block at a time, so that the rows' text is
    /// never held whole; false (and nothing written) when the encoding cannot hold them.
    bool hits(links::HitList& hits, std::u32string_view file) {
        const auto record = [&](size_t i, links::LinkRecord& r) -> const links::LinkRecord& {
            hits.recordInto(i, r);
            return r;
        };
        links::LinkRecord last;
        if (out_.encoding() != "UTF-8") {
            std::u32string all(file);
            for (size_t i = 0; i < hits.size(); ++i) {
                const links::LinkRecord& r = record(i, last);
                all += r.link + r.code + r.remark + r.type;
            }
            if (publicMethods::encodeText(all, out_.encoding()).status != publicMethods::WriteResult::Status::Written)
                return false;
        }
        constexpr size_t kBlock = 1024;
        const size_t threads = hits.size() >= 4 * kBlock ? common::sideBySideThreads() : 1;
        if (out_.encoding() == "UTF-8" && threads > 1) {
            // Many rows are made into bytes side by side, a block per job, while this thread
            // writes the blocks out in order as each is done. The makers keep at most a few
            // blocks per thread ahead of the writing: that is all that is held in bytes.
            constexpr size_t kRows = 8 * kBlock;
            const size_t count = (hits.size() + kRows - 1) / kRows;
            const size_t ahead = 4 * threads;
            std::vector<std::string> blocks(count);
            std::vector<char> done(count, 0);
            size_t written = 0;
            std::exception_ptr failure;
            std::mutex lock;
            std::condition_variable changed;
            std::atomic<size_t> next{0};
            const auto make = [&] {
                for (size_t b = next++; b < count; b = next++) {
                    {
                        std::unique_lock held(lock);
                        changed.wait(held, [&] { return b < written + ahead || failure; });
                    }
                    std::u32string chunk;
                    links::LinkRecord own;
                    for (size_t i = b * kRows, to = std::min(hits.size(), i + kRows); i < to; ++i)
                        append(chunk, next_ + i + 1, record(i, own), file);
                    std::string bytes = out_.utf8Bytes(chunk);
                    {
                        const std::lock_guard held(lock);
                        blocks[b] = std::move(bytes);
                        done[b] = 1;
                    }
                    changed.notify_all();
                }
            };
            std::thread makers([&] {
                try {
                    common::runSideBySide(std::vector<std::function<void()>>(threads, make), threads);
                } catch (...) {
                    const std::lock_guard held(lock);
                    failure = std::current_exception();
                }
                changed.notify_all();
            });
            for (size_t b = 0; b < count; ++b) {
                std::string block;
                {
                    std::unique_lock held(lock);
                    changed.wait(held, [&] { return done[b] || failure; });
                    if (!done[b]) break;
                    block = std::move(blocks[b]);
                    written = b + 1;
                }
                changed.notify_all();
                out_.bytes(block);
            }
            makers.join();
            if (failure) std::rethrow_exception(failure);
            next_ += hits.size();
        } else {
            std::u32string chunk;
            for (size_t i = 0; i < hits.size(); ++i) {
                append(chunk, ++next_, record(i, last), file);
                if ((i + 1) % kBlock == 0 || i + 1 == hits.size()) {
                    out_.text(chunk);
                    chunk.clear();
                }
            }
        }
        hits = {};
        return true;
    }

    bool end() {
        if (o_.format == LinkFormat::Json) return out_.text(next_ ? U"\n]\n" : U"]\n");
        return true;
    }

private:
    void append(std::u32string& chunk, size_t n, const links::LinkRecord& record, std::u32string_view file) const {
        switch (o_.format) {
        case LinkFormat::Tsv:
            chunk += links::tsvRow(n, record, file);
            break;
        case LinkFormat::Csv:
            chunk += links::csvRow(n, record, file);
            break;
        case LinkFormat::Json:
            chunk += n == 1 ? U"\n  " : U",\n  ";
            chunk += links::jsonRecord(n, record, file);
            break;
        default:
            break;
        }
    }

    const Options& o_;
    Output& out_;
    size_t next_ = 0;
};

int runLinks(const Options& o) {
    const auto runner = stageRunner(o);
    if (!runner) return kUsage;
    const auto rules = selectedRules(o);
    if (!rules) return kUsage;
    if (o.listRules) return kOk;

    std::u32string page;
    if (o.format == LinkFormat::Html) {
        const std::filesystem::path path = o.templatePath ? pathOf(*o.templatePath) : defaultTemplate();
        const publicMethods::ReadResult read = publicMethods::getTextfileContent(path);
        if (!read.ok) {
            complain("--template: cannot read " + utf::pathToU8(path) +
                     (read.error.empty() ? "" : " (" + read.error + ")"));
            return kUsage;
        }
        page = read.text;
    }

    bool failed = false;
    const auto inputs = inputsFor(o, failed);
    if (!inputs) return kUsage;
    // Nor may the output replace the database or the template the run reads.
    if (o.output && *o.output != "-") {
        std::vector<std::pair<std::string, std::filesystem::path>> read;
        if (!o.ruleNames.empty()) read.emplace_back("--db", o.db ? pathOf(*o.db) : defaultDb());
        if (o.format == LinkFormat::Html)
            read.emplace_back("--template", o.templatePath ? pathOf(*o.templatePath) : defaultTemplate());
        for (const auto& [option, file] : read) {
            std::error_code ec;
            if (!std::filesystem::equivalent(file, pathOf(*o.output), ec)) continue;
            complain(*o.output + ": is also the " + option + " file; write the result to another file");
            return kUsage;
        }
    }
    // The program's text and HTML exports write CR LF (CSV rows end with CR LF by themselves).
    const bool crlf = o.format == LinkFormat::Txt || o.format == LinkFormat::Html;
    std::unique_ptr<Output> out;
    if (o.format == LinkFormat::Xlsx) {
        // The workbook is written at the end; whether it can be is known now. A workbook is a zip
        // file, which a pipe or a device cannot take.
        if (targetKind(pathOf(*o.output)) != TargetKind::Replaced) {
            complain(*o.output + ": cannot write a workbook into it (not a regular file)");
            return kUsage;
        }
        publicMethods::AtomicFile probe(pathOf(*o.output));
        if (!probe.ok()) {
            complain(*o.output + ": cannot write it (" + probe.error() + ")");
            return kUsage;
        }
    } else {
        out = Output::open(o.output, o.format == LinkFormat::Json ? "UTF-8" : o.encoding, crlf);
        if (!out) return kUsage;
    }

    links::ExtractHooks hooks;
    // Only a step that is on, as the window does: without one each link stands as it was found.
    const preprocess::StageSettings& stages = runner->settings();
    if (stages.filterStage == preprocess::STAGE_AFTER || stages.convertStage == preprocess::STAGE_AFTER ||
        stages.replaceStage == preprocess::STAGE_AFTER)
        hooks.afterCapture = [&](std::u32string_view link) { return runner->run(link, preprocess::STAGE_AFTER).text; };
    // Only a filter that is on: without one the extraction works on the text itself, uncopied.
    if (runner->settings().filterStage != preprocess::STAGE_OFF && !runner->settings().filterCode.empty())
        hooks.filterText = [&](std::u32string_view context) { return runner->filter(context); };

    std::optional<RowWriter> writer;
    if (out) {
        writer.emplace(o, *out);
        writer->begin();
    }
    std::vector<Row> kept;
    links::LinkCaptureSteps steps;
    steps.before = [&](std::u32string&& text) { return runStage(*runner, std::move(text), preprocess::STAGE_BEFORE); };
    steps.hooks = std::move(hooks);
    // The captures are worked out side by side; their rows are written here, in input order.
    const auto capture = [&](const Input& input, std::u32string text) {
        links::LinkCaptureSteps own = steps;
        // The window's capture in link mode, with the HTML cleanup of a page before extraction.
        own.prepare = [&](std::u32string&& t) { return pageToText(o.html, input, std::move(t)); };
        own.asList = true;
        // The capture's text is done with when the hits come back: its rows are written from those.
        return links::captureLinks(std::move(text), links::RuleChoice::Composite, *rules, own);
    };
    const auto write = [&](const Input& input, links::LinkCapture result) {
        // As the program's status line: the rows are kept, but some values may be missing, which
        // the exit status says too.
        if (result.budgetExceeded) {
            complain(input.shown + ": too complex to match in time; some links or codes may be missing");
            failed = true;
        }
        const std::u32string file = utf::toU32(input.shown);
        if (writer && writer->streams()) {
            if (!writer->hits(result.list, file)) {
                unmappable(input, *out);
                return false;
            }
            return true;
        }
        std::vector<Row> rows;
        rows.reserve(result.list.size());
        for (links::LinkHit& hit : result.list.release(true))
            rows.push_back(
                {{std::move(hit.link), std::move(hit.code), std::move(hit.remark), std::move(hit.ruleName)}, file});
        // The encoding check per input, so that the later whole-table write cannot fail on it.
        if (out && o.encoding != "UTF-8") {
            std::u32string all;
            for (const Row& r : rows)
                all += r.record.link + r.record.code + r.record.remark + r.record.type;
            if (publicMethods::encodeText(all, o.encoding).status != publicMethods::WriteResult::Status::Written) {
                unmappable(input, *out);
                return false;
            }
        }
        kept.insert(kept.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
        return true;
    };
    const bool allRead = forEachInputAside(o, *inputs, capture, write);
    if (!allRead) failed = true;

    if (o.dedupe) {
        std::vector<links::LinkRecord> records;
        records.reserve(kept.size());
        for (const Row& r : kept)
            records.push_back(r.record);
        const links::Deduplication result = links::removeDuplicates(records);
        for (const auto& [row, record] : result.changed)
            kept[row].record = record;
        links::removeRows(kept, result.removed);
    }
    std::vector<links::LinkRecord> records;
    if (!writer || !writer->streams()) {
        records.reserve(kept.size());
        for (const Row& r : kept)
            records.push_back(r.record);
    }

    switch (o.format) {
    case LinkFormat::Xlsx: {
        bool written = false;
        if (records.empty())
            written = links::writeLinkWorkbook(pathOf(*o.output), records);
        else
            written = static_cast<bool>(links::exportExcelFile(pathOf(*o.output), records));
        if (!written) {
            complain(*o.output + ": cannot write it");
            return kUsage;
        }
        return failed ? kSomeFailed : kOk;
    }
    case LinkFormat::Txt:
        if (!out->text(links::buildTextExport(records))) {
            complain("the link list holds characters that " + o.encoding + " cannot represent");
            return kUsage;
        }
        break;
    case LinkFormat::Html: {
        links::HtmlTemplate parts = links::splitHtmlTemplate(page);
        parts.head = links::declareCharset(parts.head, utf::toU32(o.encoding));
        if (!out->text(links::buildHtmlExport(parts, records))) {
            complain("--template: the page holds characters that " + o.encoding + " cannot represent");
            return kUsage;
        }
        break;
    }
    default:
        if (!writer->streams()) writer->rows(kept);
        writer->end();
        break;
    }
    if (!out->commit()) return kUsage;
    return failed ? kSomeFailed : kOk;
}

// ---- text ----------------------------------------------------------------------------------------

bool checkIntercept(const text::InterceptOptions& in) {
    const int mode = in.mode;
    auto check = [](std::u32string_view key, const char* name) {
        if (publicMethods::isCorrectRegular(key)) return true;
        complain(std::string(name) + ": \"" + utf::toU8(key) + "\" is not a valid pattern");
        return false;
    };
    if ((mode == 1 || (mode >= 3 && mode <= 6)) && !check(in.key1, "--key1")) return false;
    if (mode >= 2 && mode <= 4 && !check(in.key2, "--key2")) return false;
    return true;
}

int runText(Options o) {
    const auto runner = stageRunner(o);
    if (!runner) return kUsage;
    if (!checkIntercept(o.intercept)) return kUsage;
    if (o.index.style != text::STR_INDEX_NONE && !text::isCorrectIndexFormat(o.index.style)) {
        complain("--index: \"" + u8(o.index.style) + "\" holds none of 1, 一, 壹, １ (where the number goes)");
        return kUsage;
    }
    bool failed = false;
    const auto inputs = inputsFor(o, failed);
    if (!inputs) return kUsage;
    std::unique_ptr<Output> out = Output::open(o.output, o.encoding, o.crlf);
    if (!out) return kUsage;

    char32_t lastChar = 0;
    int counter = 0;
    const std::u32string separator = text::boxLineBreaks(o.separator);
    const bool allRead = forEachInput(o, *inputs, [&](const Input& input, std::u32string captured) {
        // The window's capture in text mode, then the text box's append.
        text::TextCaptureSteps steps;
        steps.before = [&](std::u32string&& t) { return runStage(*runner, std::move(t), preprocess::STAGE_BEFORE); };
        // The cleanup itself passes text without markup by; --html and an .html file clean it all
        // the same, as the program did before that test existed.
        steps.prepare = [&](std::u32string&& t) { return pageToText(o.html, input, std::move(t)); };
        steps.after = [&](std::u32string&& t) { return runStage(*runner, std::move(t), preprocess::STAGE_AFTER); };
        text::CleanupOptions cleanup = o.cleanup;
        cleanup.cleanHtml = false;
        text::IndexOptions index = o.index;
        index.counter = counter;
        std::u32string t = text::captureText(std::move(captured), cleanup, o.intercept, index, steps).text;
        if (t.find(U'\r') != std::u32string::npos) t = text::boxLineBreaks(t);
        if (t.empty()) return true;
        // The joiner's pieces depend on the text only through its first character: the plan is made
        // for that one, and the rest of the text follows it as it is, never copied.
        const std::u32string_view whole = t;
        std::u32string head;
        for (const text::InsertPiece& piece :
             text::planInsertTextContent(std::u32string(whole.substr(0, 1)), o.joiner, separator, lastChar, counter))
            head += piece.text;
        if (!out->text({head, whole.substr(1)})) {
            unmappable(input, *out);
            return false;
        }
        lastChar = t.back();
        ++counter;
        return true;
    });
    if (!allRead) failed = true;
    // The text export ends the content with one line feed.
    if (counter > 0) out->text(U"\n");
    if (!out->commit()) return kUsage;
    return failed ? kSomeFailed : kOk;
}

// ---- convert -------------------------------------------------------------------------------------

int runConvert(const Options& o) {
    const auto runner = stageRunner(o);
    if (!runner) return kUsage;
    bool failed = false;
    const auto inputs = inputsFor(o, failed);
    if (!inputs) return kUsage;
    std::unique_ptr<Output> out = Output::open(o.output, o.encoding, o.crlf);
    if (!out) return kUsage;
    const bool allRead = forEachInput(o, *inputs, [&](const Input& input, std::u32string t) {
        t = runStage(*runner, std::move(t), preprocess::STAGE_BEFORE);
        t = preprocess::convertByChoice(t, o.conversion);
        t = runStage(*runner, std::move(t), preprocess::STAGE_AFTER);
        if (!out->text(t)) {
            unmappable(input, *out);
            return false;
        }
        return true;
    });
    if (!allRead) failed = true;
    if (!out->commit()) return kUsage;
    return failed ? kSomeFailed : kOk;
}

} // namespace

int run(const Options& o) {
    switch (o.command) {
    case Command::Links:
        return runLinks(o);
    case Command::Text:
        return runText(o);
    case Command::Convert:
        return runConvert(o);
    default:
        return kUsage;
    }
}

} // namespace batch
