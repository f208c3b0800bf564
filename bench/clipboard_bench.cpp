// Costs of the clipboard layer: decoding large "HTML Format" data, reading a large plain text,
// and the idle poll (changeCount) that listening pays five times a second. The X11 cases need
// $DISPLAY (run under xvfb-run); without one they are skipped.
#include "clipboard/CfHtmlWrap.h"
#include "clipboard/Clipboard.h"
#include "clipboard/HTMLClipboard.h"
#include "clipboard/MemoryClipboard.h"
#if defined(__linux__)
#include "clipboard/x11/X11Clipboard.h"
#endif

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

using namespace clipboard;

namespace {

std::string page(size_t bytes) {
    std::string html;
    for (int i = 0; html.size() < bytes; ++i)
        html += "<p>第" + std::to_string(i) + "行 <a href=\"https://pan.example.cn/s/" + std::to_string(i) +
                "\">链接</a> 提取码：ab12</p>\n";
    return html;
}

void BM_DecodeCfHtml(benchmark::State& state) {
    const std::string data = wrapAsCfHtml(page(static_cast<size_t>(state.range(0))), "about:blank");
    MemoryClipboard cb;
    for (auto _ : state) {
        HtmlClipboard reader(cb);
        benchmark::DoNotOptimize(reader.DecodeClipboardSource(data));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_DecodeCfHtml)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

void BM_FormattedReadMemory(benchmark::State& state) {
    MemoryClipboard cb;
    cb.putText(U"plain");
    cb.addHtml(wrapAsCfHtml(page(static_cast<size_t>(state.range(0))), "about:blank"));
    for (auto _ : state)
        benchmark::DoNotOptimize(getClipboardText(cb, true));
}
BENCHMARK(BM_FormattedReadMemory)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

#if defined(__linux__)
// An X server resets when its last client leaves, and connections made meanwhile fail; one client
// kept for the whole run stands in for the desktop's others.
std::unique_ptr<X11Clipboard> x11() {
    static auto keeper = std::getenv("DISPLAY") ? X11Clipboard::create() : nullptr;
    return keeper ? X11Clipboard::create() : nullptr;
}

void BM_X11IdleChangeCount(benchmark::State& state) {
    auto cb = x11();
    if (!cb) {
        state.SkipWithError("no X display");
        return;
    }
    // A large content on offer must not matter: the idle poll moves no data.
    std::u32string big(10 << 20, U'x');
    setClipboard(*cb, big);
    cb->changeCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(cb->changeCount());
}
BENCHMARK(BM_X11IdleChangeCount)->Unit(benchmark::kMicrosecond);

void BM_X11PlainRead(benchmark::State& state) {
    auto writer = x11();
    auto reader = writer ? x11() : nullptr;
    if (!reader) {
        state.SkipWithError("no X display");
        return;
    }
    setClipboard(*writer, std::u32string(static_cast<size_t>(state.range(0)), U'汉'));
    for (auto _ : state)
        benchmark::DoNotOptimize(getClipboard(*reader));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * state.range(0) * 3));
}
BENCHMARK(BM_X11PlainRead)->Arg(1000)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
