/*
 * Runs an export from a screen with a single output panel. The two concrete screens differ only in
 * what they pass to the shared constructor: the texts, the file filter setting, the export
 * function and the function that words its result.
 */
#include "exports.h"

ExportScreen::ExportScreen(const QString& name, const QString& caption, bool csvAfterFolderChange, QString emptyTable,
                           Run run, Message message)
    : ExchangeScreen(name, caption),
      emptyTable_(std::move(emptyTable)),
      run_(std::move(run)),
      message_(std::move(message)) {
    output = new FileChooserPanel(FileChooserPanel::Side::Output, caption, false, csvAfterFolderChange, this);
    buildLayout({output}, nullptr);
    onClicked(確定, [this] { RunExport(); });
}

void ExportScreen::RunExport() {
    // An empty name and a name that leads to the database file get the same message, and nothing
    // is opened in either case.
    if (unfitOutput(*output, nullptr)) {
        say(kNoOutputFile);
        return;
    }
    reportingFileErrors([&] {
        db::Database db;
        const exchange::ExportCounts counts = run_(db, output->filePath());
        // A count of zero means no file was made, so the empty-table text replaces the usual
        // result.
        say(counts.written == 0 ? emptyTable_ : message_(counts));
    });
}

檀家出力::檀家出力()
    : ExportScreen(QStringLiteral("檀家出力"), QStringLiteral("檀家出力"), true, QStringLiteral("檀家登録は 0 件です"),
                   exchange::exportHouseholdFile, exchange::householdExportMessage) {}

お墓出力::お墓出力()
    : ExportScreen(QStringLiteral("お墓出力"), QStringLiteral("お墓出力"), false, QStringLiteral("お墓登録は 0 件です"),
                   exchange::exportGraveFile, exchange::graveExportMessage) {}
