#include "common/ui/OpenFileButton.h"

#include "common/constant.h"
#include "common/ui/SystemOpen.h"

#include <QFont>
#include <QFontMetrics>
#include <QPushButton>

namespace publicMethods {

QPushButton* openFileButton(const QString& path) {
    const std::string_view caption = constant::STR_OPEN_FILE_BUTTON;
    auto* button = new QPushButton(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
    button->setObjectName(QStringLiteral("ctrl_butOpenFile"));
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(QFont(QStringLiteral("宋体"), 9));
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { color: #0000EE; border: none; padding: 0; }"));
    // No taller than a line of text, so that it fits in the status line's second line.
    button->setFixedHeight(QFontMetrics(button->font()).height());
    QObject::connect(button, &QPushButton::clicked, button, [path] { openFile(path); });
    return button;
}

} // namespace publicMethods
