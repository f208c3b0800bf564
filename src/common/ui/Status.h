#pragma once
// Rendering of the emphasis markup into text areas: the main window's status line and tooltips.

#include "common/Emphasis.h"

#include <QString>

class QTextCursor;
class QTextCharFormat;
class QTextEdit;
class QWidget;

namespace publicMethods {

/// Inserts the text at the cursor: plain pieces in `base`, "Empha1" pieces red and "Empha2"
/// pieces blue on top of it.
void insertEmphasisText(QTextCursor& cursor, const QString& text, emphasis::Mode mode, const QTextCharFormat& base);

/// Writes a message to a status area. With `cleare` everything in it goes first, an embedded
/// control included; `embedded` (re-parented into the area) is placed right after the text.
void setStatusContent(QTextEdit* area, const QString& text, QWidget* embedded = nullptr, bool cleare = true);

/// The control currently embedded in the area, if any.
QWidget* statusEmbedded(QTextEdit* area);
/// Whether the message, or its embedded control, does not fit in the area as it is laid out.
bool statusOverflows(QTextEdit* area);

} // namespace publicMethods
