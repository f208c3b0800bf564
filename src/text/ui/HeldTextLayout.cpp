#include "text/ui/HeldTextLayout.h"

#include <QTextDocument>

#include <algorithm>

HeldTextLayout::HeldTextLayout(QTextDocument* document) : QPlainTextDocumentLayout(document) {}

void HeldTextLayout::hold() {
    ++holds_;
}

void HeldTextLayout::release() {
    if (holds_ == 0 || --holds_ > 0 || begin_ < 0) return;
    const int begin = begin_;
    // The stretch ends inside the document even when its last change removed text.
    const int end = std::clamp(end_, begin + 1, std::max(begin + 1, document()->characterCount()));
    begin_ = end_ = -1;
    QPlainTextDocumentLayout::documentChanged(begin, 0, end - begin);
}

void HeldTextLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    if (holds_ == 0) {
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
        return;
    }
    if (begin_ < 0) {
        begin_ = from;
        end_ = from + charsAdded;
        return;
    }
    // The gathered stretch moves with what this change removed and added before its end.
    if (end_ > from) end_ = end_ >= from + charsRemoved ? end_ + charsAdded - charsRemoved : from + charsAdded;
    begin_ = std::min(begin_, from);
    end_ = std::max(end_, from + charsAdded);
}
