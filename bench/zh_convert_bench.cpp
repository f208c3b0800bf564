// Throughput of the simplified/traditional conversions on a 10 MB text.
//
// The text is read from the file named by QUARRION_ZH_BENCH_FILE (UTF-8) when set; otherwise a
// reproducible sample is made from the table's own keys (phrases dense, some punctuation and
// ASCII). `zh_convert_bench --write-sample=FILE` writes that sample, so scripts/bench-zh can
// time the opencc command on the very same text. `--convert=s2t|t2s` converts standard input to
// standard output (scripts/zh-agreement uses it to score the tables against reference cases).
#include "common/Utf.h"
#include "preprocess/ZhConvert.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>

namespace {

constexpr size_t kBytes = 10 * 1024 * 1024;

std::string makeSample() {
    const auto rows = preprocess::zh2Hant();
    const std::u32string fillers = U"，。、；：？！“”（） abc123\n";
    std::mt19937 rng(20240601);
    std::string out;
    while (out.size() < kBytes) {
        std::u32string chunk;
        for (int i = 0; i < 64; ++i) {
            chunk += rows[rng() % rows.size()].first;
            if (rng() % 4 == 0) chunk += fillers[rng() % fillers.size()];
        }
        out += utf::toU8(chunk);
    }
    return out;
}

const std::u32string& hansText() {
    static const std::u32string text = [] {
        if (const char* path = std::getenv("QUARRION_ZH_BENCH_FILE")) {
            std::ifstream in(path, std::ios::binary);
            return utf::toU32(std::string(std::istreambuf_iterator<char>(in), {}));
        }
        return utf::toU32(makeSample());
    }();
    return text;
}

const std::u32string& hantText() {
    static const std::u32string text = preprocess::convertS2T(hansText());
    return text;
}

void BM_convertS2T(benchmark::State& state) {
    const std::u32string& text = hansText();
    for (auto _ : state)
        benchmark::DoNotOptimize(preprocess::convertS2T(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * utf::toU8(text).size());
    state.counters["chars"] = static_cast<double>(text.size());
}

void BM_convertT2S(benchmark::State& state) {
    const std::u32string& text = hantText();
    for (auto _ : state)
        benchmark::DoNotOptimize(preprocess::convertT2S(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * utf::toU8(text).size());
    state.counters["chars"] = static_cast<double>(text.size());
}

// UTF-8 in and out, as a file conversion would do it.
void BM_convertS2T_utf8(benchmark::State& state) {
    const std::string text = utf::toU8(hansText());
    for (auto _ : state)
        benchmark::DoNotOptimize(utf::toU8(preprocess::convertS2T(utf::toU32(text))));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}

void BM_buildMaps(benchmark::State& state) {
    for (auto _ : state) {
        preprocess::ConvertMap hant(preprocess::zh2Hant());
        preprocess::ConvertMap hans(preprocess::zh2Hans());
        benchmark::DoNotOptimize(hant.size() + hans.size());
    }
}

} // namespace

BENCHMARK(BM_convertS2T)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_convertT2S)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_convertS2T_utf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_buildMaps)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    constexpr std::string_view flag = "--write-sample=";
    if (argc == 2 && std::strncmp(argv[1], flag.data(), flag.size()) == 0) {
        std::ofstream(argv[1] + flag.size(), std::ios::binary) << makeSample();
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--convert=s2t") == 0 || std::strcmp(argv[1], "--convert=t2s") == 0)) {
        const std::string in(std::istreambuf_iterator<char>(std::cin), {});
        const std::u32string text = utf::toU32(in);
        std::cout << utf::toU8(argv[1][10] == 's' ? preprocess::convertS2T(text) : preprocess::convertT2S(text));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
