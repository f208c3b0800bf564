// Text-mode costs on large captures: HTML to text of a whole web page and mode 5 interception
// ("含关键字行") of a long text, at 1, 2 and 5 MB to show that both grow linearly.
#include "common/Utf.h"
#include "text/Intercept.h"
#include "text/TextCleanup.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A page of about `bytes` UTF-8 bytes: head with styles and scripts, a body of chapters with
// paragraphs, links, line breaks, tables and character references.
std::u32string webPage(size_t bytes) {
    std::u32string page = U"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>页面</title>"
                          U"<style>p { margin: 0 }</style><script>var a = 1 < 2;</script></head><body>\n";
    std::u32string block;
    size_t n = 0;
    for (size_t size = utf::toU8(page).size(); size < bytes; size += utf::toU8(block).size()) {
        block = U"<div class=\"chapter\" id=\"c" + std::u32string(1, U'0' + n % 10) +
                U"\">\n  <h2>第一章 标题</h2>\n  <p>这是一段正文，&nbsp;包含 <b>粗体</b> 和 <a href=\"/x?a=1&amp;b=2\">"
                U"链接</a>&amp;符号。</p><br/>\n  <table><tr><td>单元</td><td>格</td></tr></table>\n"
                U"  <ul><li>项目一</li><li>项目二</li></ul><span>Some ASCII text &lt;here&gt;.</span>\n</div>\n";
        page += block;
        ++n;
    }
    page += U"<script>tracking();</script></body></html>";
    return page;
}

// Lines of chapter text, every tenth one holding the keyword.
std::u32string longText(size_t bytes) {
    std::u32string text;
    for (size_t i = 0; text.size() * 3 < bytes; ++i) { // three UTF-8 bytes per Chinese character
        text += i % 10 == 0 ? U"第" + std::u32string(1, U'0' + i % 10) + U"章 关键字 这一行应该被选中\n"
                            : U"普通的一行文字，没有要找的词，只是填充内容而已。\n";
    }
    return text;
}

void BM_Html2Text(benchmark::State& state) {
    const std::u32string page = webPage(static_cast<size_t>(state.range(0)) << 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(text::getHtml2Text(page));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * utf::toU8(page).size());
    state.counters["chars"] = static_cast<double>(page.size());
}
BENCHMARK(BM_Html2Text)->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_InterceptLines(benchmark::State& state) {
    const std::u32string text = longText(static_cast<size_t>(state.range(0)) << 20);
    text::InterceptOptions o;
    o.mode = 5;
    o.key1 = U"第.章";
    for (auto _ : state)
        benchmark::DoNotOptimize(text::interceptText(text, o));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * utf::toU8(text).size());
    state.counters["chars"] = static_cast<double>(text.size());
}
BENCHMARK(BM_InterceptLines)->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);

// Mode 4 ("关键字间内容(多个)") with a keyword 2 on every line and a keyword 1 that never matches:
// each piece needs keyword 1's search, which must not start over at every line.
void BM_InterceptBetween(benchmark::State& state) {
    const std::u32string text = longText(static_cast<size_t>(state.range(0)) << 20);
    text::InterceptOptions o;
    o.mode = 4;
    o.handle = 1;
    o.key1 = U"不存在的词";
    o.key2 = U"。";
    for (auto _ : state)
        benchmark::DoNotOptimize(text::interceptText(text, o));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * utf::toU8(text).size());
}
BENCHMARK(BM_InterceptBetween)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

// The cleanup after the HTML step, on the same page (blank lines and indents).
void BM_Cleanup(benchmark::State& state) {
    const std::u32string page = webPage(static_cast<size_t>(state.range(0)) << 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(text::cleanupText(page, text::CleanupOptions{}));
}
BENCHMARK(BM_Cleanup)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
