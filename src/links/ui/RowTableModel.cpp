#include "links/ui/RowTableModel.h"

#include <QBrush>

void RowTableModel::setColumnNames(const QStringList& names) {
    beginResetModel();
    names_ = names;
    endResetModel();
}

int RowTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant RowTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < names_.size())
        return names_[section];
    return {};
}

QVariant RowTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cellText(index.row(), index.column());
    case Qt::BackgroundRole:
        return isStriped(index.row()) ? QVariant(QBrush(stripe_)) : QVariant();
    case Qt::ToolTipRole:
        return QVariant();
    default:
        return {};
    }
}

int RowTableModel::removePositions(const std::vector<size_t>& ascending) {
    // One signal per unbroken run, from the last run back, so earlier positions stay valid.
    size_t end = ascending.size();
    while (end > 0) {
        size_t begin = end - 1;
        while (begin > 0 && ascending[begin - 1] + 1 == ascending[begin])
            --begin;
        const int first = static_cast<int>(ascending[begin]);
        const int count = static_cast<int>(end - begin);
        beginRemoveRows({}, first, first + count - 1);
        eraseRange(first, count);
        endRemoveRows();
        end = begin;
    }
    // Stripes of the rows below the removed ones changed with their positions.
    if (!ascending.empty() && rowCount() > 0)
        emit dataChanged(index(static_cast<int>(std::min<size_t>(ascending.front(), rowCount() - 1)), 0),
                         index(rowCount() - 1, columnCount() - 1));
    return static_cast<int>(ascending.size());
}

int RowTableModel::removeAll() {
    const int count = rowCount();
    if (count == 0) return 0;
    beginResetModel();
    eraseAll();
    endResetModel();
    return count;
}

void RowTableModel::applyMove(const links::MoveResult& move) {
    emit layoutAboutToBeChanged();
    std::vector<int> newPosition(move.order.size());
    for (size_t to = 0; to < move.order.size(); ++to)
        newPosition[move.order[to]] = static_cast<int>(to);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& i : before)
        after.push_back(index(newPosition[static_cast<size_t>(i.row())], i.column()));
    permute(move.order);
    changePersistentIndexList(before, after);
    emit layoutChanged();
}
