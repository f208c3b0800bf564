// Link extraction on texts built to make naive patterns backtrack: long runs of Chinese, of "a"
// and of hex digits, 32k and 128k characters, with and without one link of the rule at the end,
// for every preset rule. Time must grow linearly with the text; the goal is at most 5 ms per
// 32k characters. Also: many links whose keyword search is expensive ("码+" over runs of 码,
// goal under 0.5 s for 1,000 links), and the fuzz seeds run as the fuzz target runs them
// (goal under 0.1 s each).
#include "common/Utf.h"
#include "links/LinkExtractor.h"
#include "links/PresetRules.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A link each preset finds, keyed by preset name; the generic address rule takes any https link.
std::u32string sampleLink(const std::u32string& name) {
    if (name == U"百度网盘") return U"https://pan.baidu.com/s/1QrStUvWxYz123";
    if (name == U"阿里云盘") return U"https://www.aliyundrive.com/s/Xy9Zq8WvU7t";
    if (name == U"夸克网盘") return U"https://pan.quark.cn/s/7c6d5e4f3a2b";
    if (name == U"天翼云盘") return U"https://cloud.189.cn/t/AbCdEf12";
    if (name == U"蓝奏云") return U"https://wwi.lanzoui.com/iAbc123";
    if (name == U"迅雷云盘") return U"https://pan.xunlei.com/s/VNabcdEFG12345";
    if (name == U"123云盘") return U"https://www.123pan.com/s/abcd-EfGh";
    if (name == U"磁力链接") return U"magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567";
    if (name == U"电驴链接") return U"ed2k://|file|a.mkv|1|0123456789ABCDEF0123456789ABCDEF|/";
    return U"https://h.test/download?id=7";
}

std::u32string run(int kind, size_t length) {
    std::u32string out;
    out.reserve(length + 80);
    static const std::u32string hex = U"0123456789abcdef";
    for (size_t i = 0; i < length; ++i)
        out.push_back(kind == 0 ? U'资' : kind == 1 ? U'a' : hex[i % 16]);
    return out;
}

// Args: preset index, kind (0 Chinese, 1 "a", 2 hex), length, with a link (0/1).
void BM_Run(benchmark::State& state) {
    const auto presets = links::presetRules();
    const links::LinkRule& rule = presets.at(static_cast<size_t>(state.range(0))).rule;
    std::u32string text = run(static_cast<int>(state.range(1)), static_cast<size_t>(state.range(2)));
    if (state.range(3)) text += sampleLink(rule.name) + U" 提取码：ab12";
    size_t hits = 0;
    for (auto _ : state) {
        const auto found = links::getHyperlinksInfo(text, rule);
        hits = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.SetLabel(utf::toU8(rule.name));
    state.counters["hits"] = static_cast<double>(hits);
}

void runArgs(benchmark::internal::Benchmark* b) {
    const auto count = static_cast<int64_t>(links::presetRules().size());
    for (int64_t p = 0; p < count; ++p)
        for (int64_t kind = 0; kind < 3; ++kind)
            for (int64_t length : {32768, 131072})
                for (int64_t link : {0, 1})
                    b->Args({p, kind, length, link});
}

// All presets at once, as composite mode with every preset ticked runs them.
void BM_AllPresets(benchmark::State& state) {
    std::vector<links::LinkRule> rules;
    for (const auto& p : links::presetRules())
        rules.push_back(p.rule);
    std::u32string text = run(static_cast<int>(state.range(0)), static_cast<size_t>(state.range(1)));
    text += U" https://pan.baidu.com/s/1QrStUvWxYz123 提取码：ab12";
    for (auto _ : state) {
        const auto result = links::getCompositeHits(text, rules);
        benchmark::DoNotOptimize(result.hits.data());
    }
}

// Arg: number of links, each followed by 30×码 and "。", with the keyword text "码+".
void BM_KeywordFlood(benchmark::State& state) {
    std::u32string text;
    for (int64_t i = 0; i < state.range(0); ++i)
        text += U"https://h.test/s/" + utf::toU32(std::to_string(i)) + U" " + std::u32string(30, U'码') + U"。\n";
    const links::LinkRule rule{U"测试", U"https://h.test/s/[0-9]+", U"", U"码+", U"码+", 0, 0, 0};
    size_t hits = 0;
    for (auto _ : state) {
        const auto found = links::getHyperlinksInfo(text, rule);
        hits = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["hits"] = static_cast<double>(hits);
}

} // namespace

// The fuzz target's own entry point, run on each seed file.
#include "../fuzz/links_fuzz.cpp"

namespace {

void BM_FuzzSeed(benchmark::State& state, const std::string& data) {
    for (auto _ : state)
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(data.data()), data.size());
}

[[maybe_unused]] const bool registered = [] {
    const auto seeds = std::filesystem::path(__FILE__).parent_path().parent_path() / "fuzz/seeds/links_fuzz";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(seeds, ec)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        benchmark::RegisterBenchmark(("BM_FuzzSeed/" + entry.path().filename().string()).c_str(), BM_FuzzSeed, data)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace

BENCHMARK(BM_Run)->Apply(runArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllPresets)
    ->Args({0, 32768})
    ->Args({0, 131072})
    ->Args({1, 32768})
    ->Args({1, 131072})
    ->Args({2, 32768})
    ->Args({2, 131072})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeywordFlood)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
