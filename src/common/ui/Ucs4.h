#pragma once
// The one crossing between the widgets' UTF-16 and the core's code points. A capture crosses
// once each way, and these do it in one pass without the intermediate list toUcs4() builds.

#include <QString>

#include <string>
#include <string_view>

namespace publicMethods {

/// The code points of the text; a lone surrogate becomes U+FFFD, as in QString::toUcs4().
std::u32string toU32(QStringView text);

/// The text as UTF-16; a value that is no Unicode scalar becomes U+FFFD.
QString fromU32(std::u32string_view text);

} // namespace publicMethods
