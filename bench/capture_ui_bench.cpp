// One capture through the main window's dispatcher, as the poller hands it over: a 10 MB forum
// thread in link mode with every preset rule ticked, and a 1 MB article in text mode, each
// repeated into the same window with its events processed after every capture so layout and
// painting are counted. Auto-save is off: what is timed is the part of a capture that does not
// grow with what was captured before, and the times of the repeats show whether anything does.
// Prints every capture's time and the median; bench/capture.sh sets them beside a clipboard
// manager's and the X transfer's.
//
// Usage: capture_ui_bench [link repeats] [text repeats] [link MB] [text KB]
//        (offscreen unless QT_QPA_PLATFORM is set; QUARRION_BENCH_AUTOSAVE=1 keeps auto-save on, as
//        the program starts; QUARRION_BENCH_DUMP=FOLDER writes the two texts there as UTF-8)
#include "PlainArticle.h"
#include "Quiet.h"
#include "app/MainWindow.h"
#include "clipboard/MemoryClipboard.h"
#include "links/ui/LinkTablePanel.h"
#include "links/ui/RulePanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Posts of a long thread: titles, links of the preset drives with codes before or after them,
// archive passwords, magnets, and talk between them. About `bytes` bytes of UTF-8.
QString thread(qsizetype bytes) {
    QRandomGenerator random(30);
    const QStringList words =
        QStringLiteral("资源 分享 合集 高清 下载 更新 完结 字幕 收藏 备用 链接 失效 补档 回复").split(QLatin1Char(' '));
    const auto talk = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += words[random.bounded(words.size())];
        return s;
    };
    QString text;
    qsizetype utf8 = 0;
    for (int i = 0; utf8 < bytes; ++i) {
        QString post = QStringLiteral("【第%1楼】%2\n").arg(i).arg(talk(8));
        for (int j = 0; j < 4; ++j) {
            const QString n = QStringLiteral("%1x%2").arg(i).arg(j);
            const QString code = QString::number(random.bounded(10000)).rightJustified(4, QLatin1Char('0'));
            switch (random.bounded(5)) {
            case 0:
                post += QStringLiteral("百度网盘：https://pan.baidu.com/s/1%1Ab 提取码：%2\n").arg(n, code);
                break;
            case 1:
                post += QStringLiteral("提取码: %2 夸克：https://pan.quark.cn/s/%1cd\n").arg(n, code);
                break;
            case 2:
                post += QStringLiteral("magnet:?xt=urn:btih:%1%2&dn=file%3.mkv\n")
                            .arg(random.generate64(), 16, 16, QLatin1Char('0'))
                            .arg(random.generate64(), 24, 16, QLatin1Char('0'))
                            .arg(n);
                break;
            case 3:
                post += QStringLiteral("蓝奏 https://wwi.lanzoui.com/i%1Z 密码:%2\n").arg(n, code);
                break;
            default:
                post += QStringLiteral("官网 https://www.example%1.org/get 解压密码：pw%1\n").arg(n);
                break;
            }
            post += talk(10 + random.bounded(20)) + QLatin1Char('\n');
        }
        utf8 += post.toUtf8().size();
        text += post;
    }
    return text;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

struct Window {
    QTemporaryDir folder;
    Quiet dialogs;
    std::unique_ptr<MainWindow> window;

    Window() {
        // The build's images; system.db and the auto-save files land in a folder of the run's own.
        const QString program = QApplication::applicationDirPath() + QStringLiteral("/../program");
        QFile::link(QDir(program).absoluteFilePath(QStringLiteral("images")),
                    folder.filePath(QStringLiteral("images")));
        window = std::make_unique<MainWindow>(
            folder.path(), [] { return std::make_unique<clipboard::MemoryClipboard>(); }, &dialogs);
        window->show();
        window->appState().stored.isAutoSave = qEnvironmentVariableIntValue("QUARRION_BENCH_AUTOSAVE");
        QApplication::processEvents();
    }

    // Dispatches one text and lets the window lay out and paint; milliseconds.
    double capture(const QString& text) {
        QElapsedTimer clock;
        clock.start();
        window->handleMethod(text);
        QApplication::processEvents();
        QApplication::processEvents();
        return clock.nsecsElapsed() / 1e6;
    }
};

void dump(const QString& name, const QString& text) {
    const QString folder = qEnvironmentVariable("QUARRION_BENCH_DUMP");
    if (folder.isEmpty()) return;
    QFile file(QDir(folder).filePath(name));
    if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
}

void report(const char* what, const std::vector<double>& times) {
    std::printf("%s:", what);
    for (double t : times)
        std::printf(" %.0f", t);
    std::printf(" ms; median %.1f ms\n", median(times));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int linkRepeats = argc > 1 ? std::max(0, std::atoi(argv[1])) : 6;
    const int textRepeats = argc > 2 ? std::max(0, std::atoi(argv[2])) : 15;
    const qsizetype linkBytes = (argc > 3 ? std::max(1, std::atoi(argv[3])) : 10) * qsizetype(1 << 20);
    const qsizetype textBytes = (argc > 4 ? std::max(1, std::atoi(argv[4])) : 1024) * qsizetype(1024);

    if (linkRepeats > 0) {
        Window w;
        for (QCheckBox* box : w.window->rulePanel()->listChkVariable())
            box->click();
        w.window->findChild<QTabWidget*>(QStringLiteral("ctrl_multiScreen"))->setCurrentIndex(1);
        const QString text = thread(linkBytes);
        dump(QStringLiteral("link.txt"), text);
        std::vector<double> times;
        for (int i = 0; i < linkRepeats; ++i)
            times.push_back(w.capture(text));
        std::printf("link mode: %lld MB, %d rules ticked, %zu rows a capture\n",
                    static_cast<long long>(linkBytes >> 20),
                    static_cast<int>(w.window->rulePanel()->listChkVariable().size()),
                    w.window->linkTablePanel()->records().size() / static_cast<size_t>(linkRepeats));
        report("link capture", times);
    }
    if (textRepeats > 0) {
        Window w;
        w.window->findChild<QTabWidget*>(QStringLiteral("ctrl_multiSource"))->setCurrentIndex(1);
        std::vector<QString> texts;
        for (int i = 0; i < textRepeats; ++i)
            texts.push_back(bench::plainArticle(i, textBytes));
        dump(QStringLiteral("text.txt"), texts.front());
        std::vector<double> times;
        for (const QString& text : texts)
            times.push_back(w.capture(text));
        std::printf("text mode: %lld KB a capture\n", static_cast<long long>(textBytes >> 10));
        report("text capture", times);
    }
    return 0;
}
