#include "links/ui/TableHelpers.h"

#include "links/LinkTableOps.h"
#include "links/ui/RowTableModel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

namespace publicMethods {
namespace {

RowTableModel* rowModel(const QTableView* table) {
    return table ? qobject_cast<RowTableModel*>(table->model()) : nullptr;
}

int move(QTableView* table, links::MoveResult (*how)(size_t, std::vector<size_t>)) {
    RowTableModel* model = rowModel(table);
    if (!model) return 0;
    const std::vector<size_t> selected = selectedRows(table);
    if (selected.empty()) return 0;
    const links::MoveResult result = how(static_cast<size_t>(model->rowCount()), selected);
    model->applyMove(result);
    QItemSelection selection;
    for (size_t row : result.selection)
        selection.select(model->index(static_cast<int>(row), 0),
                         model->index(static_cast<int>(row), model->columnCount() - 1));
    table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    return static_cast<int>(selected.size());
}

} // namespace

void setColumns(QTableView* table, const QStringList& names, const QList<int>& widths, int rowHeight, int hide) {
    if (RowTableModel* model = rowModel(table)) model->setColumnNames(names);
    // Unset, the header's smallest section follows its font's widest glyph, which in some CJK
    // faces is as wide as three characters: a narrow column such as 序号 would grow and push the
    // last one out of the table. The widths given are the layout.
    if (!widths.isEmpty()) table->horizontalHeader()->setMinimumSectionSize(*std::min_element(widths.begin(), widths.end()));
    for (int i = 0; i < names.size(); ++i) {
        table->setColumnHidden(i, i >= names.size() - hide);
        if (i < widths.size()) table->setColumnWidth(i, widths[i]);
    }
    setTreetableStyle(table, rowHeight);
}

void setTreetableStyle(QTableView* table, int rowHeight) {
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setMinimumSectionSize(1);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Stripes come from the model's background role; alternating colours of the style would hide them.
    table->setAlternatingRowColors(false);
    table->setWordWrap(false);
    table->horizontalHeader()->setHighlightSections(false);
    if (RowTableModel* model = rowModel(table)) model->setStripeColor(RowTableModel::STRIPE);
}

void showInterlacedStyle(QTableView* table) {
    if (table) table->viewport()->update();
}

int deleteTableItem(QTableView* table, int all) {
    RowTableModel* model = rowModel(table);
    if (!model) return 0;
    return all ? model->removeAll() : model->removePositions(selectedRows(table));
}

int moveTop(QTableView* table) {
    return move(table, &links::moveTop);
}
int moveUp(QTableView* table) {
    return move(table, &links::moveUp);
}
int moveDown(QTableView* table) {
    return move(table, &links::moveDown);
}
int moveBottom(QTableView* table) {
    return move(table, &links::moveBottom);
}

std::vector<size_t> selectedRows(const QTableView* table) {
    std::vector<size_t> rows;
    if (!table || !table->selectionModel()) return rows;
    for (const QModelIndex& index : table->selectionModel()->selectedRows())
        rows.push_back(static_cast<size_t>(index.row()));
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace publicMethods
