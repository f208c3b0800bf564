#include "links/ui/ScreenTableModel.h"

#include "common/ui/Ucs4.h"
#include "links/LinkTableOps.h"

using publicMethods::fromU32;

ScreenTableModel::ScreenTableModel(QObject* parent) : RowTableModel(parent) {}

int ScreenTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

std::optional<int> ScreenTableModel::positionOf(std::int64_t id) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].id == id) return static_cast<int>(i);
    return std::nullopt;
}

std::vector<std::int64_t> ScreenTableModel::ids() const {
    std::vector<std::int64_t> out;
    out.reserve(rows_.size());
    for (const links::ScreenRow& r : rows_)
        out.push_back(r.id);
    return out;
}

void ScreenTableModel::append(links::ScreenRow row) {
    const int at = rowCount();
    beginInsertRows({}, at, at);
    rows_.push_back(std::move(row));
    endInsertRows();
}

void ScreenTableModel::setRow(int position, links::ScreenRow row) {
    if (position < 0 || position >= rowCount()) return;
    row.id = rows_[static_cast<size_t>(position)].id;
    rows_[static_cast<size_t>(position)] = std::move(row);
    emit dataChanged(index(position, 0), index(position, columnCount() - 1));
}

QString ScreenTableModel::cellText(int row, int column) const {
    if (row < 0 || row >= rowCount()) return {};
    const links::ScreenRow& r = rows_[static_cast<size_t>(row)];
    switch (column) {
    case 0:
        return fromU32(r.name);
    case 1:
        return fromU32(r.expression);
    case 2:
        return fromU32(r.extraction);
    case 3:
        return fromU32(r.password);
    case 4:
        return fromU32(r.domain);
    case 5:
        return fromU32(r.note);
    default:
        return {};
    }
}

void ScreenTableModel::eraseRange(int first, int count) {
    rows_.erase(rows_.begin() + first, rows_.begin() + first + count);
}

void ScreenTableModel::eraseAll() {
    rows_.clear();
}

void ScreenTableModel::permute(const std::vector<size_t>& order) {
    links::applyOrder(rows_, order);
}
