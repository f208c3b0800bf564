#pragma once
// Table helpers shared by the link table and the rule manager's list. The table's model must be
// a RowTableModel: stripes follow row positions, so re-striping costs nothing per row.

#include <QList>
#include <QStringList>

class QTableView;

namespace publicMethods {

/// Declares the columns, hides the last `hide` of them, gives the i-th column the i-th width,
/// then applies setTreetableStyle.
void setColumns(QTableView* table, const QStringList& names, const QList<int>& widths, int rowHeight = 16,
                int hide = 0);
/// Row height, the "odd" tag background, headings only, several rows selectable at once.
void setTreetableStyle(QTableView* table, int rowHeight = 16);
/// Re-stripes the rows (they follow display order by construction: this repaints).
void showInterlacedStyle(QTableView* table);
/// Deletes the selected rows (all = 0) or every row; returns the number deleted.
int deleteTableItem(QTableView* table, int all = 0);
/// The moves of the selected rows; each returns the number of selected rows (0: nothing moved)
/// and leaves the selection on the moved rows.
int moveTop(QTableView* table);
int moveUp(QTableView* table);
int moveDown(QTableView* table);
int moveBottom(QTableView* table);

/// The selected row positions, ascending.
std::vector<size_t> selectedRows(const QTableView* table);

} // namespace publicMethods
