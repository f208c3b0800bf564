#include "links/ui/HyperlinkEditor.h"

#include "common/ui/Dialogs.h"
#include "common/ui/Fonts.h"
#include "common/ui/ToolTip.h"
#include "common/ui/Ucs4.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using publicMethods::fromU32;
using publicMethods::toU32;

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 120;

} // namespace

HyperlinkEditor::HyperlinkEditor(QWidget* parent, Dialogs& dialogs, const links::LinkRecord& values,
                                 std::function<void(links::LinkRecord)> save)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), dialogs_(dialogs), values_(values),
      save_(std::move(save)) {
    setObjectName("hyperlinkEditor");
    setWindowTitle(QStringLiteral("链接编辑窗口"));
    setModal(true);
    initUI();
    // 300 × 120 unless the fonts of this system need more; the window stays centred either way.
    const QSize size(std::max(kWidth, minimumSizeHint().width()), std::max(kHeight, minimumSizeHint().height()));
    setFixedSize(size);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    }
}

void HyperlinkEditor::initUI() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);

    auto* linkRow = new QHBoxLayout;
    linkRow->addWidget(new QLabel(QStringLiteral("链接"), this));
    str_hyperlink = new QLineEdit(fromU32(values_.link), this);
    str_hyperlink->setObjectName("str_hyperlink");
    // A long link is read from its start, not scrolled to its end.
    str_hyperlink->setCursorPosition(0);
    linkRow->addWidget(str_hyperlink, 1);
    layout->addLayout(linkRow);

    auto* lower = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    const int charWidth = publicMethods::charsWidth(QFontMetrics(font()), 1);
    str_type = new QLabel(fromU32(values_.type), this);
    str_type->setObjectName("str_type");
    str_type->setStyleSheet(QStringLiteral("color: blue;"));
    str_type->setFrameStyle(QFrame::Box | QFrame::Sunken); // a groove
    str_type->setFixedWidth(15 * charWidth);
    // A rule name longer than the label shows whole in a tip.
    publicMethods::setOverflowTip(
        str_type, QFontMetrics(str_type->font()).horizontalAdvance(str_type->text()) > str_type->contentsRect().width(),
        str_type->text(), this, [] { return 8; });
    left->addWidget(str_type);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(new QLabel(QStringLiteral("提取码"), this));
    str_Code = new QLineEdit(fromU32(values_.code), this);
    str_Code->setObjectName("str_Code");
    str_Code->setFixedWidth(8 * charWidth + 8);
    codeRow->addWidget(str_Code);
    left->addLayout(codeRow);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral(" 确定 "), this);
    ok->setObjectName("ctrl_butOk");
    auto* cancel = new QPushButton(QStringLiteral(" 取消 "), this);
    cancel->setObjectName("ctrl_butCancel");
    for (QPushButton* b : {ok, cancel}) {
        b->setFixedWidth(6 * charWidth + 12);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    left->addLayout(buttons);
    lower->addLayout(left);

    auto* frame = new QGroupBox(QStringLiteral("备注"), this);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    ctrl_textRematk = new QPlainTextEdit(frame);
    ctrl_textRematk->setObjectName("ctrl_textRematk");
    ctrl_textRematk->setPlainText(fromU32(values_.remark));
    ctrl_textRematk->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ctrl_textRematk->setFixedHeight(QFontMetrics(ctrl_textRematk->font()).lineSpacing() * 4 + 10);
    // The remark takes the width the left column leaves; its own wide size hint would widen the window.
    ctrl_textRematk->setMinimumWidth(60);
    ctrl_textRematk->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    frameLayout->addWidget(ctrl_textRematk);
    lower->addWidget(frame, 1);
    layout->addLayout(lower);

    connect(ok, &QPushButton::clicked, this, &HyperlinkEditor::onOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void HyperlinkEditor::onOk() {
    const std::u32string link = toU32(str_hyperlink->text());
    if (link.size() < 3) {
        dialogs_.error(this, QStringLiteral("链接不正确"), QStringLiteral("链接太短，请检查是否正确！"));
        return;
    }
    links::LinkRecord edited = values_;
    edited.link = link;
    edited.code = toU32(str_Code->text());
    std::u32string remark = toU32(ctrl_textRematk->toPlainText());
    if (!remark.empty() && remark.back() == U'\n') remark.pop_back();
    edited.remark = std::move(remark);
    if (save_) save_(std::move(edited));
    accept();
}
