#pragma once
// Tooltips with the emphasis markup: a borderless, always-on-top window sized from the text and
// placed right above its control, closed when the pointer leaves or the display time has passed.
// At most one tip is open in the program; any mouse press, an opening popup (a drop-down list)
// and the program losing the focus close it too, so a tip never outlives what it explains.

#include "common/TooltipGeometry.h"

#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>

class QAbstractItemView;
class QTextEdit;
class QWidget;

class ToolTip final : public QObject {
    Q_OBJECT
public:
    /// A tip for `widget`, owned by the window `parent`; no window is created yet.
    ToolTip(QWidget* widget, QWidget* parent, int time = 8000);
    ~ToolTip() override;

    /// Opens the tip unless one of this object is open or the text is empty. A display time of 0
    /// shows nothing.
    void showtip(const QString& text);
    /// The same, placed above `anchor` (in the control's coordinates) instead of the whole control.
    void showtipAt(const QString& text, const QRect& anchor);
    /// Closes the open tip, if any.
    void hidetip();
    /// Display time of the next showing, in milliseconds.
    void setTime(int milliseconds) { time = milliseconds; }
    /// Line count and the longest line's display length, markers removed.
    static tooltip::TextInfo getTextInfo(const QString& text);
    /// Renders the text with the emphasis markup into the open tip's text area.
    void insertTipText(const QString& text);

    /// The open tip window, or null.
    QWidget* tipWindow() const { return tipwindow; }
    int displayTime() const { return time; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend void createToolTipBinding(ToolTip*, const QString&, std::function<int()>);

    QWidget* widget;
    QWidget* parent;
    QPointer<QWidget> tipwindow;
    int time;
    QString text;
    QTextEdit* tipText = nullptr;
    // Set by createToolTip: the text shown on pointer entry and where the display time comes from.
    QString boundText;
    std::function<int()> tipSeconds;
};

namespace publicMethods {

/// Attaches a tooltip to a control: on pointer entry the tip time becomes tipSeconds() × 1000 ms,
/// read at that moment, and the text is shown; on exit the tip closes. A second tooltip on the
/// same control replaces the first.
ToolTip* createToolTip(QWidget* control, const QString& text, QWidget* owner, std::function<int()> tipSeconds);
/// The same with a display time fixed when the window was opened (dialogs).
ToolTip* createToolTip(QWidget* control, const QString& text, QWidget* owner, int tipSeconds);
/// The tooltip attached to a control, or null.
ToolTip* toolTipOf(QWidget* control);
/// The tip open anywhere in the program, or null.
ToolTip* openToolTip();

/// A control whose text may not fit its box: while `overflows`, a tooltip shows the whole plain
/// text, broken into lines of at most `maxUnits` display units; otherwise it has none.
void setOverflowTip(QWidget* control, bool overflows, const QString& plainText, QWidget* owner,
                    std::function<int()> tipSeconds, int maxUnits = 80);
/// Cells of a table whose text is cut show it whole in a tip above the cell while the pointer is
/// on them.
void attachCellTips(QAbstractItemView* view, QWidget* owner, std::function<int()> tipSeconds);
/// Whether a cell's text is wider than the room its column leaves for it.
bool cellTextCut(const QAbstractItemView* view, const QModelIndex& index);

} // namespace publicMethods
