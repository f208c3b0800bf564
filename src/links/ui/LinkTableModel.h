#pragma once
// The rows of the link table: captured link records. 序号 is the row's position plus one.

#include "links/LinkRecord.h"
#include "links/ui/RowTableModel.h"

#include <span>
#include <vector>

class LinkTableModel final : public RowTableModel {
    Q_OBJECT
public:
    explicit LinkTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;

    std::span<const links::LinkRecord> records() const { return rows_; }
    const links::LinkRecord& record(int row) const { return rows_[static_cast<size_t>(row)]; }
    /// Appends rows at the end in one insertion.
    void append(std::vector<links::LinkRecord> rows);
    /// Replaces one row's values (the row editor).
    void setRecord(int row, links::LinkRecord record);

protected:
    QString cellText(int row, int column) const override;
    void eraseRange(int first, int count) override;
    void eraseAll() override;
    void permute(const std::vector<size_t>& order) override;

private:
    std::vector<links::LinkRecord> rows_;
};
