#pragma once
// The three export commands of the link table (buttons "文本", "excel", "HTML"): the save dialog,
// the file, and the status message with the " 打开 " button.

#include "links/LinkRecord.h"

#include <QString>

#include <span>

struct AppContext;
class QWidget;

class LinkExport final {
public:
    /// `parent` is the window the save dialog opens over.
    LinkExport(AppContext& context, QWidget* parent);

    void export2Text(std::span<const links::LinkRecord> records);
    void export2Excel(std::span<const links::LinkRecord> records);
    void export2HTML(std::span<const links::LinkRecord> records);

    /// The full path of the HTML template in the program's folder.
    QString templatePath() const;

private:
    bool reportEmpty(std::span<const links::LinkRecord> records);

    AppContext& context_;
    QWidget* parent_;
};
