// The program's own engine on the data of bench/batch.sh: each saved post as the dispatcher
// handles one capture in link mode (blank line starts removed, every preset rule applied, the
// hits turned into rows), and the text-mode cleanup on the same posts. bench/batch.sh sets
// QUARRION_BATCH_BENCH_DATA and compares these figures with quarrion-batch on the files.
#include "common/TextLines.h"
#include "common/Utf.h"
#include "links/LinkExtractor.h"
#include "links/LinkRecord.h"
#include "links/PresetRules.h"
#include "store/FileHelpers.h"
#include "text/TextCleanup.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Data {
    std::vector<std::u32string> texts;
    size_t bytes = 0;
};

/// The inputs as the clipboard would hand them over: already decoded.
Data load(const std::string& which) {
    Data data;
    const char* root = std::getenv("QUARRION_BATCH_BENCH_DATA");
    if (!root) return data;
    std::vector<std::filesystem::path> files;
    const std::filesystem::path path = std::filesystem::path(root) / which;
    if (std::filesystem::is_directory(path)) {
        for (const auto& entry : std::filesystem::directory_iterator(path))
            files.push_back(entry.path());
        std::sort(files.begin(), files.end());
    } else {
        files.push_back(path);
    }
    for (const auto& f : files) {
        std::string bytes;
        publicMethods::readFileBytes(f, bytes);
        data.bytes += bytes.size();
        data.texts.push_back(publicMethods::decodeTextBytes(bytes, publicMethods::detectCode(bytes)));
    }
    return data;
}

std::vector<links::LinkRule> presets() {
    std::vector<links::LinkRule> rules;
    for (const links::PresetRule& p : links::presetRules())
        rules.push_back(p.rule);
    return rules;
}

void linkMode(benchmark::State& state, const std::string& which) {
    const Data data = load(which);
    if (data.texts.empty()) {
        state.SkipWithError("QUARRION_BATCH_BENCH_DATA is not set; run bench/batch.sh");
        return;
    }
    const std::vector<links::LinkRule> rules = presets();
    size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const std::u32string& text : data.texts) {
            const std::u32string capture = publicMethods::deleteBlankLine(text, 1);
            links::CompositeResult result = links::getCompositeHits(capture, rules);
            std::vector<links::LinkRecord> records;
            records.reserve(result.hits.size());
            for (links::LinkHit& hit : result.hits)
                records.push_back(
                    {std::move(hit.link), std::move(hit.code), std::move(hit.remark), std::move(hit.ruleName)});
            rows += records.size();
            benchmark::DoNotOptimize(records.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.bytes));
    state.counters["rows"] = static_cast<double>(rows);
}

void textMode(benchmark::State& state, const std::string& which) {
    const Data data = load(which);
    if (data.texts.empty()) {
        state.SkipWithError("QUARRION_BATCH_BENCH_DATA is not set; run bench/batch.sh");
        return;
    }
    text::CleanupOptions cleanup;
    cleanup.cleanHtml = false; // the posts are plain text; the command cleans only markup
    for (auto _ : state) {
        for (const std::u32string& t : data.texts) {
            auto result = text::getTextContent(t, cleanup, {}, {});
            benchmark::DoNotOptimize(result.text.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.bytes));
}

} // namespace

BENCHMARK_CAPTURE(linkMode, posts, std::string("posts"))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(linkMode, big, std::string("big.txt"))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(textMode, posts, std::string("posts"))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(textMode, big, std::string("big.txt"))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
