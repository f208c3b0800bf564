#include "links/ui/LinkTableModel.h"

#include "common/constant.h"
#include "common/ui/Ucs4.h"

using publicMethods::fromU32;

LinkTableModel::LinkTableModel(QObject* parent) : RowTableModel(parent) {
    // the workbook's titles: the table exports as it is shown
    QStringList names;
    for (const std::u32string_view title : constant::LIST_STR_EXCEL_TITLES)
        names.append(fromU32(title));
    setColumnNames(names);
}

int LinkTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

void LinkTableModel::append(std::vector<links::LinkRecord> rows) {
    if (rows.empty()) return;
    const int first = static_cast<int>(rows_.size());
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

void LinkTableModel::setRecord(int row, links::LinkRecord record) {
    if (row < 0 || row >= rowCount()) return;
    rows_[static_cast<size_t>(row)] = std::move(record);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

QString LinkTableModel::cellText(int row, int column) const {
    if (row < 0 || row >= rowCount()) return {};
    const links::LinkRecord& r = rows_[static_cast<size_t>(row)];
    switch (column) {
    case 0:
        return QString::number(row + 1);
    case 1:
        return fromU32(r.link);
    case 2:
        return fromU32(r.code);
    case 3:
        return fromU32(r.remark);
    case 4:
        return fromU32(r.type);
    default:
        return {};
    }
}

void LinkTableModel::eraseRange(int first, int count) {
    rows_.erase(rows_.begin() + first, rows_.begin() + first + count);
}

void LinkTableModel::eraseAll() {
    rows_.clear();
}

void LinkTableModel::permute(const std::vector<size_t>& order) {
    links::applyOrder(rows_, order);
}
