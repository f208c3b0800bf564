#pragma once
// A table model whose stripes (the "odd" tag) and row numbers follow from the row position, so
// appending, moving and deleting rows never re-tag or renumber the table by hand. The link table
// and the rule manager's list derive from it; the table helpers of publicMethods work on it.

#include "links/LinkTableOps.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

#include <vector>

class RowTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    /// Background of the "odd" tag: the 1st, 3rd, 5th … row in display order.
    static inline const QColor STRIPE = QColor(QStringLiteral("#FFFFBB"));

    using QAbstractTableModel::QAbstractTableModel;

    void setColumnNames(const QStringList& names);
    const QStringList& columnNames() const { return names_; }
    void setStripeColor(const QColor& color) { stripe_ = color; }

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    /// True when the row carries the "odd" tag.
    static bool isStriped(int row) { return row % 2 == 0; }

    /// Removes the rows at these ascending positions; returns how many went.
    int removePositions(const std::vector<size_t>& ascending);
    /// Removes every row; returns how many there were.
    int removeAll();
    /// Puts the rows in the order of a move (persistent indexes follow their rows).
    void applyMove(const links::MoveResult& move);

protected:
    /// The text of one cell.
    virtual QString cellText(int row, int column) const = 0;
    virtual void eraseRange(int first, int count) = 0;
    virtual void eraseAll() = 0;
    virtual void permute(const std::vector<size_t>& order) = 0;

private:
    QStringList names_;
    QColor stripe_ = STRIPE;
};
