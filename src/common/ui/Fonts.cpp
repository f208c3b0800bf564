#include "common/ui/Fonts.h"

#include <QFont>
#include <QStringList>

namespace publicMethods {

void installFontSubstitutions() {
    // 宋体 is a serif (Ming) face, 幼圆 a rounded sans; the fallbacks keep Chinese readable
    // where only one of the Noto families is installed.
    QFont::insertSubstitutions(QStringLiteral("宋体"),
                               {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
    QFont::insertSubstitutions(QStringLiteral("幼圆"),
                               {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Serif CJK SC")});
}

} // namespace publicMethods
