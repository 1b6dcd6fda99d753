#pragma once

#include <database/database.h>

#include <functional>

#include "exchange_runs.h"
#include "exchange_screen.h"

// The two exports, 檀家出力 and お墓出力: every household or every grave plot
// into a new exchange file named on the output panel. They write nothing to
// the database.
class ExportScreen : public ExchangeScreen {
public:
    using Run = std::function<exchange::ExportCounts(db::Database&, const QString& path)>;
    using Message = std::function<QString(const exchange::ExportCounts&)>;

    FileChooserPanel* output;

    void RunExport();

protected:
    ExportScreen(const QString& name, const QString& caption, bool csvAfterFolderChange, QString emptyTable, Run run,
                 Message message);

private:
    QString emptyTable_;
    Run run_;
    Message message_;
};

// 檀家出力 (caption and title "檀家出力"); its file list shows only "*.csv"
// files once a folder has been chosen.
class 檀家出力 : public ExportScreen {
public:
    檀家出力();
};

// お墓出力 (caption and title "お墓出力").
class お墓出力 : public ExportScreen {
public:
    お墓出力();
};
