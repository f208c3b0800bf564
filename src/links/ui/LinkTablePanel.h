#pragma once
// The link table ctrl_treeDatas with its buttons.

#include "links/LinkRecord.h"

#include <QWidget>

#include <span>

struct AppContext;

class LinkTablePanel final : public QWidget {
    Q_OBJECT
public:
    LinkTablePanel(AppContext& context, QWidget* parent = nullptr);

    /// Number of rows in the table.
    int rowCount() const;
    /// Deletes every row (new task).
    void clearAll();
    /// The rows in table order (exports, auto-save).
    std::span<const links::LinkRecord> records() const;

private:
    AppContext& context_;
};
