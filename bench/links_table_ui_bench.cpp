// The link table under captures: one capture of 10,000 rows, and captures of 10 rows into tables
// of 1,000 to 50,000 rows (time per capture should not grow with the table), with the view shown
// and its events processed. Memory for 50,000 rows is reported as bytes per row.
#include "Quiet.h"
#include "common/ui/AppContext.h"
#include "common/ui/Dialogs.h"
#include "links/ui/LinkTablePanel.h"
#include "links/ui/TableHelpers.h"

#include <QApplication>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

struct Table {
    AppState state;
    Quiet quiet;
    AppContext context{state, quiet, quiet, quiet, QString()};
    std::unique_ptr<LinkTablePanel> panel = std::make_unique<LinkTablePanel>(context);
    Table() {
        panel->resize(680, 400);
        panel->show();
        QApplication::processEvents();
    }
};

std::u32string utfNumber(size_t n) {
    std::u32string out;
    for (char c : std::to_string(n))
        out.push_back(static_cast<char32_t>(c));
    return out;
}

std::vector<links::LinkRecord> capture(size_t count, size_t first) {
    std::vector<links::LinkRecord> rows;
    rows.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const std::u32string n = utfNumber(first + i);
        rows.push_back(
            {U"https://pan.baidu.com/s/1AbCdEfGh" + n, U"ab12", U"解压密码：www.h.test第" + n + U"集", U"百度网盘"});
    }
    return rows;
}

void land(Table& t, std::vector<links::LinkRecord> rows) {
    t.panel->appendRecords(std::move(rows));
    publicMethods::showInterlacedStyle(t.panel->table());
    QApplication::processEvents();
}

size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

void BM_OneCaptureOf10000Rows(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Table t;
        auto rows = capture(10000, 0);
        state.ResumeTiming();
        land(t, std::move(rows));
    }
}

void BM_CaptureOf10RowsInto(benchmark::State& state) {
    Table t;
    const size_t before = residentBytes();
    land(t, capture(static_cast<size_t>(state.range(0)), 0));
    const size_t after = residentBytes();
    size_t next = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto rows = capture(10, next);
        next += 10;
        state.ResumeTiming();
        land(t, std::move(rows));
    }
    state.counters["rows"] = static_cast<double>(t.panel->rowCount());
    state.counters["bytes_per_row"] =
        static_cast<double>(after > before ? after - before : 0) / static_cast<double>(state.range(0));
}

} // namespace

BENCHMARK(BM_OneCaptureOf10000Rows)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CaptureOf10RowsInto)->Arg(1000)->Arg(10000)->Arg(50000)->Iterations(1000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
