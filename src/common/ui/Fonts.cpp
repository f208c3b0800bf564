#include "common/ui/Fonts.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QStringList>

namespace publicMethods {

void installFontSubstitutions() {
    // 宋体 gives every ASCII character half the width of a Chinese one, and tooltip sizes are
    // worked out on that; Noto Sans Mono CJK has the same metrics, the other Noto families are
    // fallbacks. 幼圆, a rounded sans with the same metrics, gets the same face, so the composite
    // panel's blank padding lines its columns up.
    QFont::insertSubstitutions(QStringLiteral("宋体"),
                               {QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("Noto Serif CJK SC"),
                                QStringLiteral("Noto Sans CJK SC")});
    QFont::insertSubstitutions(QStringLiteral("幼圆"),
                               {QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("Noto Sans CJK SC")});
}

void installApplicationFont() {
    installFontSubstitutions();
    // A Latin default face (DejaVu Sans) would size every control for its own lines while the
    // Chinese text falls back to a taller CJK face and gets cut; one CJK face for all text
    // keeps the sizes Qt works out and the text drawn in agreement.
    QFont font(QStringLiteral("宋体"), 9);
    font.setWeight(QFont::Normal);
    QApplication::setFont(font);
}

int charsWidth(const QFontMetrics& metrics, int chars) {
    return metrics.horizontalAdvance(QLatin1Char('0')) * chars;
}

} // namespace publicMethods
