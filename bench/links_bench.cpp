// Link extraction on a share post of 1, 2 and 4 MB with one link and code every ~100 bytes (10,000
// links per MB), one rule with a domain and both keyword texts. Time per capture should grow
// linearly with the text; the goal is under 0.1 s per MB.
#include "common/Utf.h"
#include "links/LinkExtractor.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::u32string makePost(size_t megabytes, size_t& bytes) {
    std::string out;
    const size_t target = megabytes * 1000 * 1000;
    for (size_t i = 0; out.size() < target; ++i) {
        const std::string n = std::to_string(i);
        std::string line = "第" + n + "集 链接：";
        line += i % 3 == 0 ? "https://h.test/s/1Ab" : (i % 3 == 1 ? "h.test/s/2Cd" : "/s/3Ef");
        line += n + " 提取码：c" + n.substr(0, 3);
        if (i % 10 == 0) line += " 解压密码：pw" + n;
        line.resize(99, ' ');
        out += line + "\n";
    }
    bytes = out.size();
    return utf::toU32(out);
}

void BM_Capture(benchmark::State& state) {
    size_t bytes = 0;
    const std::u32string text = makePost(static_cast<size_t>(state.range(0)), bytes);
    const links::LinkRule rule{U"测试", U"https://h.test/s/*", U"https://h.test", U"提取码|密码", U"解压密码", 0, 0, 1};
    size_t links = 0;
    for (auto _ : state) {
        const auto hits = links::getHyperlinksInfo(text, rule);
        links = hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["links"] = static_cast<double>(links);
}

} // namespace

BENCHMARK(BM_Capture)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
