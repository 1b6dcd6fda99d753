#pragma once

#include <database/database.h>
#include <files/text_files.h>
#include <households.h>
#include <plots.h>

#include <QByteArray>
#include <QDate>
#include <QString>

// The import and export runs of the exchange screens, without the screens:
// a run reads or writes the exchange file and calls one records function,
// so that an import is one transaction.
namespace exchange {

struct ImportCounts {
    int read = 0;
    int rejected = 0;
    // The file ends in the middle of a record.
    bool cut = false;
    // A run that deletes the register first and then stored no record, or
    // read a file that ends in the middle of a record, changes nothing: the
    // register stays as it was.
    bool kept = false;
};

// Reads the records of a household exchange file (CP932 bytes), checks and
// writes each, and writes every rejected record as an error line to
// `errors`, which it closes before the run commits. A district of a stored
// household is learnt into the code master. Throws files::FileError when
// the error file cannot be written (nothing stays stored).
ImportCounts importHouseholdFile(db::Database& db, const QByteArray& file, records::HouseholdImportRule rule,
                                 files::Cp932RecordFile& errors, const QDate& today);
ImportCounts importGraveFile(db::Database& db, const QByteArray& file, records::GraveImportRule rule,
                             files::Cp932RecordFile& errors, const QDate& today);

struct ExportCounts {
    int written = 0;   // 0: the table holds no row and no file was made
    int replaced = 0;  // records holding a character written as "〓"
};
// Writes every household (every plot) into a new exchange file at `path`.
// Throws files::FileError when the file cannot be created or written; a
// file left half-written is removed.
ExportCounts exportHouseholdFile(db::Database& db, const QString& path);
ExportCounts exportGraveFile(db::Database& db, const QString& path);

// The result messages.
QString householdImportMessage(const ImportCounts& counts);
QString graveImportMessage(const ImportCounts& counts);
QString householdExportMessage(const ExportCounts& counts);
QString graveExportMessage(const ExportCounts& counts);

}  // namespace exchange
