#pragma once
// The text box's layout, which can be held while several captures go in back to back. A plain
// text box lays out a changed paragraph at once, and the cost is the paragraph's whole length:
// with captures joined directly, every capture goes into one ever longer paragraph, so a flood
// of them would lay it out again for each. Held, the changes are gathered and laid out once at
// the release. Whatever asks for geometry during a hold (painting, a cursor's place) still gets
// it: a changed paragraph has lost its old layout and is laid out on demand.

#include <QPlainTextDocumentLayout>

class HeldTextLayout final : public QPlainTextDocumentLayout {
    Q_OBJECT
public:
    explicit HeldTextLayout(QTextDocument* document);

    /// Holds nest; the last release lays out what changed meanwhile.
    void hold();
    void release();

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    int holds_ = 0;
    // The stretch changed during the hold, in the document's positions as they are now; begin_
    // is -1 while nothing changed.
    int begin_ = -1;
    int end_ = -1;
};
