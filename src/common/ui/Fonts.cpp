#include "common/ui/Fonts.h"

#include <QFont>
#include <QStringList>

namespace publicMethods {

void installFontSubstitutions() {
    // 宋体 gives every ASCII character half the width of a Chinese one, and tooltip sizes are
    // worked out on that; Noto Sans Mono CJK has the same metrics, the other Noto families are
    // fallbacks. 幼圆 is a rounded sans.
    QFont::insertSubstitutions(QStringLiteral("宋体"),
                               {QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("Noto Serif CJK SC"),
                                QStringLiteral("Noto Sans CJK SC")});
    QFont::insertSubstitutions(QStringLiteral("幼圆"),
                               {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Serif CJK SC")});
}

} // namespace publicMethods
