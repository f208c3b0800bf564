// Link extraction, every preset ticked, on round-up sheets of 1,000, 4,000 and 16,000 rows: tab
// separated as a spreadsheet copies them and as a Markdown table, each row a drive link with its
// code and archive-password cells, one invisible character in every tenth link. Time must grow
// linearly with the rows; the goal is under 0.1 s per 1,000 rows.
#include "links/LinkExtractor.h"
#include "links/PresetRules.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::u32string sheet(size_t rows, bool markdown) {
    std::u32string out = markdown ? U"| 序号 | 名称 | 链接 | 提取码 | 解压密码 |\n| --- | --- | --- | --- | --- |\n"
                                  : U"序号\t名称\t链接\t提取码\t解压密码\n";
    const std::u32string sep = markdown ? U" | " : U"\t";
    for (size_t i = 0; i < rows; ++i) {
        std::u32string n;
        for (char c : std::to_string(i))
            n += static_cast<char32_t>(c);
        std::u32string link = i % 2 ? U"https://pan.quark.cn/s/7c6d5e4f" + n : U"https://pan.baidu.com/s/1QrStUv" + n;
        if (i % 10 == 0) link.insert(link.size() - 1, U"\u200b");
        out += (markdown ? U"| " : U"") + n + sep + U"第" + n + U"集" + sep + link + sep + U"c" + n.substr(0, 3) + sep +
               (i % 3 ? U"无" : U"pw" + n) + (markdown ? U" |\n" : U"\n");
    }
    return out;
}

void BM_Sheet(benchmark::State& state) {
    std::vector<links::LinkRule> rules;
    for (const auto& p : links::presetRules())
        rules.push_back(p.rule);
    const std::u32string text = sheet(static_cast<size_t>(state.range(0)), state.range(1) != 0);
    size_t hits = 0;
    for (auto _ : state) {
        const auto result = links::getCompositeHits(text, rules);
        hits = result.hits.size();
        benchmark::DoNotOptimize(result.hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits);
}

} // namespace

BENCHMARK(BM_Sheet)->ArgsProduct({{1000, 4000, 16000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
