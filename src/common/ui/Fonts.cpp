#include "common/ui/Fonts.h"

#include <QFont>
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

} // namespace publicMethods
