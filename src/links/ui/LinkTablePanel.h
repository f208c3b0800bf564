#pragma once
// The link table ctrl_treeDatas with its buttons.

#include <QWidget>

struct AppContext;

class LinkTablePanel final : public QWidget {
    Q_OBJECT
public:
    LinkTablePanel(AppContext& context, QWidget* parent = nullptr);

    /// Number of rows in the table.
    int rowCount() const;
    /// Deletes every row (new task).
    void clearAll();

private:
    AppContext& context_;
};
