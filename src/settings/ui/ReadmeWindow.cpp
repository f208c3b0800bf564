#include "settings/ui/ReadmeWindow.h"

#include "common/constant.h"
#include "common/ui/Fonts.h"
#include "common/ui/Ucs4.h"
#include "settings/ReadmeFile.h"
#include "settings/ReadmeMarkup.h"
#include "settings/ui/ProgramImages.h"
#include "store/FileHelpers.h"

#include <QCheckBox>
#include <QColor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cstdio>

namespace {

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void diagnostic(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

QTextCharFormat tagFormat(const readmeText::Run& run) {
    QTextCharFormat format;
    // The tag's name, as the text area knows it: "TAG<node>".
    format.setProperty(QTextFormat::UserProperty, QStringLiteral("TAG%1").arg(run.node));
    if (!run.formatted) return format;
    format.setFontFamilies({publicMethods::fromU32(run.family)});
    format.setFontPointSize(run.size);
    format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    format.setForeground(QColor(publicMethods::fromU32(run.color)));
    return format;
}

} // namespace

ReadmeWindow::ReadmeWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("readme");
    setWindowTitle(QStringLiteral("“%1”说明").arg(qs(constant::STR_SOFTWARE_NAME)));
    setWindowIcon(publicMethods::programIcon());
    setModal(true);
    setFixedSize(constant::INT_WINDOW_WIDTH, constant::INT_WINDOW_HEIGHT);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move((area.width() - constant::INT_WINDOW_WIDTH) / 2, (area.height() - constant::INT_WINDOW_HEIGHT) / 2);
    }
    initUI();
    initUI_datas();
}

void ReadmeWindow::initUI() {
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    ctrl_textReadme = new QTextEdit(this);
    ctrl_textReadme->setObjectName("ctrl_textReadme");
    ctrl_textReadme->setFont(QFont(QStringLiteral("宋体"), 11));
    QPalette palette = ctrl_textReadme->palette();
    palette.setColor(QPalette::Base, QColor(QStringLiteral("#FFFFEE")));
    ctrl_textReadme->setPalette(palette);
    ctrl_textReadme->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ctrl_textReadme->setAcceptRichText(false);
    rows->addWidget(ctrl_textReadme, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(90, 10, 90, 10);
    int_chkNotAgain = new QCheckBox(QStringLiteral("不再显示本窗口"), this);
    int_chkNotAgain->setObjectName("int_chkNotAgain");
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName("ctrl_butClose");
    close->setFixedWidth(publicMethods::charsWidth(close->fontMetrics(), 10) + 12);
    connect(close, &QPushButton::clicked, this, &ReadmeWindow::reject);
    bottom->addWidget(int_chkNotAgain);
    bottom->addStretch(1);
    bottom->addWidget(close);
    rows->addLayout(bottom);
}

void ReadmeWindow::initUI_datas() {
    hasReadme_ = readmeText::readmeExists();
    if (!hasReadme_) return;

    QTextCursor cursor(ctrl_textReadme->document());
    const publicMethods::ReadResult file = publicMethods::getTextfileContent(readmeText::readmePath());
    if (!file.ok) {
        // Say so in the window: the user can still retire the file and go on.
        const QString message = QStringLiteral("无法读取说明文件 %1：%2")
                                    .arg(qs(constant::STR_README_FILENAME), QString::fromStdString(file.error));
        cursor.insertText(message);
        diagnostic(message.toStdString());
    } else {
        const readmeText::Markup markup = readmeText::readmeRuns(
            file.text, [](std::u32string_view name) { return QColor::isValidColorName(publicMethods::fromU32(name)); });
        for (const readmeText::Run& run : markup.runs)
            cursor.insertText(publicMethods::fromU32(run.text), tagFormat(run));
        for (const std::string& line : markup.diagnostics)
            diagnostic(line);
    }
    ctrl_textReadme->setReadOnly(true);
    ctrl_textReadme->moveCursor(QTextCursor::Start);
}

void ReadmeWindow::reject() {
    if (int_chkNotAgain->isChecked()) {
        std::string error;
        // A failed rename only means the read-me shows again next time; the program goes on.
        if (!readmeText::retireReadme(&error))
            diagnostic(QStringLiteral("说明文件改名失败：%1").arg(QString::fromStdString(error)).toStdString());
    }
    QDialog::reject();
}

void readme() {
    ReadmeWindow window;
    if (window.hasReadme()) window.exec();
}
