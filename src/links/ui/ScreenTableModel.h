#pragma once
// The rows of the rule manager's list: one rule each, its id behind the row, the note in a last
// column that the list does not show.

#include "links/ScreenStore.h"
#include "links/ui/RowTableModel.h"

#include <optional>
#include <vector>

class ScreenTableModel final : public RowTableModel {
    Q_OBJECT
public:
    explicit ScreenTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;

    const links::ScreenRow& row(int position) const { return rows_[static_cast<size_t>(position)]; }
    /// The position of the rule with that id, if it is listed.
    std::optional<int> positionOf(std::int64_t id) const;
    /// The ids in display order.
    std::vector<std::int64_t> ids() const;
    /// Appends one row at the end.
    void append(links::ScreenRow row);
    /// Replaces the values of the row at that position (its id stays).
    void setRow(int position, links::ScreenRow row);

protected:
    QString cellText(int row, int column) const override;
    void eraseRange(int first, int count) override;
    void eraseAll() override;
    void permute(const std::vector<size_t>& order) override;

private:
    std::vector<links::ScreenRow> rows_;
};
