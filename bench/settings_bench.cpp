// Text-file writing and reading at the sizes the exports and auto-save meet, and the settings load.
#include "store/FileHelpers.h"
#include "store/Setup.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

std::u32string sampleText(size_t codePoints) {
    const std::u32string line = U"https://pan.baidu.com/s/1AbCdEfG 提取码：abcd 备注：中文资源名称\n";
    std::u32string text;
    while (text.size() < codePoints)
        text += line;
    return text;
}

std::filesystem::path scratchFile() {
    return std::filesystem::temp_directory_path() / ("quarrion-bench-" + std::to_string(std::random_device{}()));
}

void BM_SaveTextFile(benchmark::State& state, const char* encoding) {
    const std::u32string text = sampleText(static_cast<size_t>(state.range(0)));
    const auto file = scratchFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(publicMethods::saveTextFile(file, text, encoding));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    std::filesystem::remove(file);
}
BENCHMARK_CAPTURE(BM_SaveTextFile, utf8, "UTF-8")->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveTextFile, gbk, "GBK")->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveTextFile, utf16, "UTF-16")->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_GetTextfileContent(benchmark::State& state) {
    const auto file = scratchFile();
    publicMethods::saveTextFile(file, sampleText(static_cast<size_t>(state.range(0))), "GBK");
    for (auto _ : state)
        benchmark::DoNotOptimize(publicMethods::getTextfileContent(file));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(file)));
    std::filesystem::remove(file);
}
BENCHMARK(BM_GetTextfileContent)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_LoadSettings(benchmark::State& state) {
    settings::StoredSettings full;
    for (int n = 0; n < 15; ++n) {
        full.filterHistory.push_back({U"噪音字符", n % 2});
        full.replaceHistory.push_back({U"查找", U"替换", 1, 0});
    }
    auto rows = settings::dialogRows(full);
    for (auto& row : settings::settingsRows(full))
        rows.push_back(row);
    for (auto _ : state)
        benchmark::DoNotOptimize(settings::loadSettings(rows));
}
BENCHMARK(BM_LoadSettings);

} // namespace

BENCHMARK_MAIN();
