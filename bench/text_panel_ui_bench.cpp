// Text mode under big captures: 40 captures of about 1 MB each into one text box, as the
// dispatcher runs them (cleanup, append with the joiner, auto-save of record.txt), with the tab
// shown and its events processed after each capture so layout and painting are counted. Prints
// the time of each tenth capture, the median, and the split between the steps.
//
// Usage: text_panel_ui_bench [captures] [kilobytes]   (offscreen unless QT_QPA_PLATFORM is set)
#include "PlainArticle.h"
#include "Quiet.h"
#include "common/ui/AppContext.h"
#include "common/ui/Dialogs.h"
#include "settings/ui/AutoSave.h"
#include "text/ui/TextPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The same article (bench::plainArticle) copied with its formatting: one paragraph element per line.
QString htmlCapture(int n, qsizetype bytes) {
    QString html;
    const QStringList lines = bench::plainArticle(n, bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines)
        html += QStringLiteral("<p class=\"para\">") + line + QStringLiteral("</p>\n");
    return html;
}

struct Times {
    double total = 0, cleanup = 0, append = 0, layout = 0, content = 0, save = 0;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

void run(const char* what, bool html, int captures, qsizetype bytes) {
    AppState state;
    state.intModel = 1;
    Quiet quiet;
    QTemporaryDir folder;
    AppContext context{state, quiet, quiet, quiet, folder.path()};
    TextPanel panel(context);
    panel.resize(900, 600);
    panel.show();
    QApplication::processEvents();

    std::vector<Times> times;
    for (int i = 1; i <= captures; ++i) {
        const QString captured = html ? htmlCapture(i, bytes) : bench::plainArticle(i, bytes);
        Times t;
        QElapsedTimer clock;
        clock.start();
        const QString text = panel.getTextContent(captured);
        t.cleanup = clock.nsecsElapsed() / 1e6;
        panel.insertTextContent(text);
        t.append = clock.nsecsElapsed() / 1e6 - t.cleanup;
        // Layout and painting of the box happen in the event loop.
        QApplication::processEvents();
        QApplication::processEvents();
        t.layout = clock.nsecsElapsed() / 1e6 - t.cleanup - t.append;
        const QString content = panel.textContent();
        t.content = clock.nsecsElapsed() / 1e6 - t.cleanup - t.append - t.layout;
        const QString failure = settings::runAutoSave(context, content, {});
        t.total = clock.nsecsElapsed() / 1e6;
        t.save = t.total - t.cleanup - t.append - t.layout - t.content;
        if (!failure.isEmpty()) std::fprintf(stderr, "auto-save failed: %s\n", qPrintable(failure));
        times.push_back(t);
    }

    std::printf("== %s: %d captures of %lld KB into one box ==\n", what, captures, static_cast<long long>(bytes >> 10));
    // The auto-save is the box's content taken out of the widget, then encoded and written.
    std::printf("%8s %10s %10s %10s %10s %10s %10s\n", "capture", "total ms", "cleanup", "append", "layout", "box text",
                "write");
    for (int i = 0; i < captures; ++i) {
        if (i != 0 && (i + 1) % 10 != 0 && i + 1 != captures) continue;
        const Times& t = times[i];
        std::printf("%8d %10.1f %10.1f %10.1f %10.1f %10.1f %10.1f\n", i + 1, t.total, t.cleanup, t.append, t.layout,
                    t.content, t.save);
    }
    const auto column = [&](double Times::*field) {
        std::vector<double> v;
        for (const Times& t : times)
            v.push_back(t.*field);
        return median(v);
    };
    std::printf("%8s %10.1f %10.1f %10.1f %10.1f %10.1f %10.1f\n", "median", column(&Times::total),
                column(&Times::cleanup), column(&Times::append), column(&Times::layout), column(&Times::content),
                column(&Times::save));
    std::printf("box: %lld characters\n\n", static_cast<long long>(panel.textContent().size()));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int captures = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    const qsizetype bytes = (argc > 2 ? std::max(1, std::atoi(argv[2])) : 1024) * qsizetype(1024);
    run("plain text, default options", false, captures, bytes);
    run("formatted text (HTML), default options", true, captures, bytes);
    return 0;
}
