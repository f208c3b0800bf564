// Auto-save after a capture rewrites the whole collection: how long it takes, and how much
// memory it needs, as the link table grows (record.xlsx) and for a text box of the same size.
#include "settings/AutoSave.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::u32string u32(const std::string& s) {
    return std::u32string(s.begin(), s.end());
}

std::vector<links::LinkRecord> makeRecords(size_t n) {
    std::vector<links::LinkRecord> records;
    records.reserve(n);
    for (size_t i = 0; i < n; ++i)
        records.push_back({u32("https://pan.example.com/s/1" + std::to_string(i * 7919) + "AbCdEfGhIjKlMnOp"),
                           i % 3 ? u32("k" + std::to_string(i % 1000)) : std::u32string(),
                           i % 2 ? U"第" + u32(std::to_string(i)) + U"集 合集备注" : std::u32string(), U"百度网盘"});
    return records;
}

long peakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

fs::path benchFolder() {
    const fs::path dir = fs::temp_directory_path() / "quarrion-autosave-bench";
    fs::create_directories(dir);
    return dir;
}

void reportMemory(benchmark::State& state, long before) {
    state.counters["peak_rss_MiB"] = static_cast<double>(peakRssKiB()) / 1024.0;
    state.counters["rss_growth_MiB"] = static_cast<double>(peakRssKiB() - before) / 1024.0;
}

void BM_AutoSaveLinks(benchmark::State& state) {
    const auto records = makeRecords(static_cast<size_t>(state.range(0)));
    settings::AutoSaveInput input;
    input.intModel = 0;
    input.records = records;
    input.folder = benchFolder();
    const long before = peakRssKiB();
    for (auto _ : state) {
        const auto result = settings::autoSaveCaptureDatas(input);
        if (result.status != settings::AutoSaveResult::Status::Saved) state.SkipWithError("auto-save failed");
    }
    reportMemory(state, before);
    state.counters["file_KiB"] = static_cast<double>(fs::file_size(input.folder / "record.xlsx")) / 1024.0;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AutoSaveText(benchmark::State& state) {
    std::u32string text;
    for (const auto& r : makeRecords(static_cast<size_t>(state.range(0))))
        text += U"第" + r.remark + U"章 " + r.link + U"\n";
    settings::AutoSaveInput input;
    input.intModel = 1;
    input.text = text;
    input.folder = benchFolder();
    input.encoding = "GBK";
    const long before = peakRssKiB();
    for (auto _ : state) {
        const auto result = settings::autoSaveCaptureDatas(input);
        if (result.status != settings::AutoSaveResult::Status::Saved) state.SkipWithError("auto-save failed");
    }
    reportMemory(state, before);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_AutoSaveLinks)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoSaveText)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(benchFolder(), ec);
    return 0;
}
