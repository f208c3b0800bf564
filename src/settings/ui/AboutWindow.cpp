#include "settings/ui/AboutWindow.h"

#include "common/constant.h"
#include "common/ui/SystemOpen.h"
#include "settings/ui/ProgramImages.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>

namespace {

constexpr int kWidth = 550;
constexpr int kHeight = 350;

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* label(QWidget* parent, const QString& text, const QRect& geometry, const QFont& font,
              const QString& objectName) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(objectName);
    l->setFont(font);
    l->setGeometry(geometry);
    return l;
}

QFont songti(int points, bool bold = false) {
    QFont font(QStringLiteral("宋体"), points);
    font.setBold(bold);
    return font;
}

} // namespace

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("about");
    setWindowTitle(QStringLiteral("关于..."));
    setWindowIcon(publicMethods::programIcon());
    setModal(true);
    setFixedSize(kWidth, kHeight);
    move(parent ? parent->pos() + QPoint(50, 20) : QPoint(0, 0));
    initUI();
}

void AboutWindow::showWindow() {
    exec();
}

void AboutWindow::initUI() {
    auto* logo = new QLabel(this);
    logo->setObjectName("ctrl_labLogo");
    logo->setGeometry(30, 10, 80, 80);
    logo->setAlignment(Qt::AlignCenter);
    logo->setPixmap(publicMethods::aboutLogo());

    label(this, qs(constant::STR_SOFTWARE_NAME), QRect(220, 18, 200, 29), songti(14, true), "ctrl_labName");
    QLabel* version = label(this, QStringLiteral("版本号：%1").arg(qs(constant::STR_VERSION_NUMBER)),
                            QRect(245, 55, 200, 23), songti(11), "ctrl_labVersion");
    version->setStyleSheet(QStringLiteral("color: #C000C0;"));
    label(this, qs(constant::STR_PUBLICATION_DATE), QRect(420, 80, 125, 23), songti(9), "ctrl_labDate");

    auto* frame = new QGroupBox(QStringLiteral("支持作者"), this);
    frame->setObjectName("ctrl_frameSupport");
    frame->setGeometry(14, 95, 520, 200);
    initUI_support(frame);

    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName("ctrl_butClose");
    close->setFont(songti(9));
    close->setGeometry(230, 305, 77, 30);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutWindow::initUI_support(QWidget* frame) {
    // Positions inside the frame count from its inner area, below the caption.
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = static_cast<QGroupBox*>(frame)->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QPoint inner =
        frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, frame).topLeft();

    auto* qr = new QLabel(frame);
    qr->setObjectName("ctrl_labQrCode");
    qr->setGeometry(QRect(inner + QPoint(2, 18), QSize(140, 140)).intersected(QRect(QPoint(), frame->size())));
    qr->setAlignment(Qt::AlignCenter);
    qr->setPixmap(publicMethods::aboutQrCode());

    ctrl_textSupport = new QTextBrowser(frame);
    ctrl_textSupport->setObjectName("ctrl_textSupport");
    ctrl_textSupport->setGeometry(QRect(inner + QPoint(142, 1), QSize(366, 170)));
    ctrl_textSupport->setFont(songti(9));
    ctrl_textSupport->setStyleSheet(QStringLiteral("QTextBrowser { background: #FFFFEE; }"));
    ctrl_textSupport->setOpenLinks(false);
    ctrl_textSupport->setOpenExternalLinks(false);
    connect(ctrl_textSupport, &QTextBrowser::anchorClicked, this, &AboutWindow::onClickLink);
    // A hand over the link, the text cursor everywhere else.
    ctrl_textSupport->viewport()->setCursor(Qt::IBeamCursor);
    connect(ctrl_textSupport, qOverload<const QUrl&>(&QTextBrowser::highlighted), this, [this](const QUrl& url) {
        ctrl_textSupport->viewport()->setCursor(url.isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
    });

    QTextCursor cursor(ctrl_textSupport->document());
    QTextCharFormat plain;
    QTextCharFormat heading;
    heading.setFontWeight(QFont::Bold);
    QTextCharFormat red;
    red.setForeground(QColor(Qt::red));
    QTextCharFormat link;
    const QString address = qs(constant::STR_DOWNLOAD_ADDRESS);
    link.setAnchor(true);
    link.setAnchorHref(address);
    link.setForeground(QColor(Qt::blue));
    link.setFontUnderline(true);

    const QString name = qs(constant::STR_SOFTWARE_NAME);
    cursor.insertText(QStringLiteral("感谢使用 %1！").arg(name), heading);
    cursor.insertText(QStringLiteral("\n\n如果这个小工具帮你省下了时间，欢迎扫描左边的二维码请作者喝杯茶，"
                                     "金额随意，完全自愿。"),
                      plain);
    cursor.insertText(QStringLiteral("\n%1 完全免费，捐助与否，功能都完全一样，没有任何限制。").arg(name), plain);
    cursor.insertText(QStringLiteral("请勿从任何渠道付费购买本软件！"), red);
    cursor.insertText(QStringLiteral("\n作者的其他免费小工具（文件批量改名助手、网页图片批量下载器）"
                                     "也发布在下面的下载页面上。"),
                      plain);
    cursor.insertText(QStringLiteral("\n下载地址："), plain);
    cursor.insertText(address, link);
    cursor.insertText(QStringLiteral("  访问码：%1").arg(qs(constant::STR_DOWNLOAD_CODE)), plain);
    ctrl_textSupport->moveCursor(QTextCursor::Start);
}

void AboutWindow::onClickLink(const QUrl& url) {
    publicMethods::openWebPage(url.toString());
}
