#pragma once
// Qt's own texts (the buttons of questions, the file dialog) in Chinese, like the program's.

#include <QString>

namespace publicMethods {

/// Loads Qt's zh_CN translations into the application: first from `programDir` and its
/// `translations` folder (a portable program folder), then from Qt's translations folder. Gives
/// the file loaded, empty when none was found.
QString installQtTranslations(const QString& programDir);

} // namespace publicMethods
