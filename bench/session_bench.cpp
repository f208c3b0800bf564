// What the session store costs per capture: the poller's journal entry, and the dispatch's append
// of its results with the entry taken out, in a session that already holds `range(0)` captures
// (the cost must not grow with it); and the restore of such a session at start.
#include "settings/SessionStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

struct Scratch {
    Scratch()
        : folder(std::filesystem::temp_directory_path() /
                 ("quarrion-bench-" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(folder);
    }
    ~Scratch() { std::filesystem::remove_all(folder); }
    std::filesystem::path file() const { return folder / "session.db"; }
    std::filesystem::path folder;
};

const std::u32string kPost = U"资源12345 https://pan.baidu.com/s/1flood12345 提取码：k12345";

std::vector<links::LinkRecord> rowsOf(int n) {
    return std::vector<links::LinkRecord>(static_cast<size_t>(n),
                                          {U"https://pan.baidu.com/s/1flood12345", U"k12345", U"", U"百度网盘"});
}

void fill(session::SessionStore& store, int captures) {
    const auto rows = rowsOf(1);
    for (int i = 0; i < captures; ++i)
        store.appendCapture(rows, {}, std::nullopt, 0);
}

void BM_JournalAppend(benchmark::State& state) {
    Scratch scratch;
    auto journal = session::SessionJournal::open(scratch.file());
    for (auto _ : state)
        benchmark::DoNotOptimize(journal->append(kPost, 0));
}
BENCHMARK(BM_JournalAppend)->Unit(benchmark::kMicrosecond);

void BM_DispatchedCapture(benchmark::State& state) {
    Scratch scratch;
    auto store = session::SessionStore::open(scratch.file());
    auto journal = session::SessionJournal::open(scratch.file());
    fill(*store, static_cast<int>(state.range(0)));
    const auto rows = rowsOf(2);
    for (auto _ : state) {
        const std::int64_t id = journal->append(kPost, 0);
        benchmark::DoNotOptimize(store->appendCapture(rows, {}, std::nullopt, id));
    }
}
BENCHMARK(BM_DispatchedCapture)->Arg(0)->Arg(100'000)->Unit(benchmark::kMicrosecond);

void BM_TextCapture(benchmark::State& state) {
    Scratch scratch;
    auto store = session::SessionStore::open(scratch.file());
    const std::vector<session::TextPiece> pieces{{"\n", false}, {"第12345段 flood-mark 文字 12345", true}};
    int counter = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store->appendCapture({}, pieces, ++counter, 0));
}
BENCHMARK(BM_TextCapture)->Unit(benchmark::kMicrosecond);

void BM_LoadSession(benchmark::State& state) {
    Scratch scratch;
    auto store = session::SessionStore::open(scratch.file());
    store->replaceLinks(rowsOf(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(store->load());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadSession)->Arg(10'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
