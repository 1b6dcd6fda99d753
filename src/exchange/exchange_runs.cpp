/*
 * Runs the household and grave imports and exports, and words their result messages. An import
 * hands a callback to one records function; inside it the file is read record by record, each
 * record passing the form check, then the register's own check, then the writer, and a rejection
 * at any stage becomes an error line. The callback's return value and any exception reach that
 * records function, which reports whether the run was committed. An export goes the other way: a
 * table walk feeds rows to a file writer that creates the file on demand.
 */
#include "exchange_runs.h"

#include <code_master.h>
#include <counters.h>
#include <files/cp932.h>
#include <files/csv_text.h>
#include <number_issuing.h>
#include <pick_lists.h>

#include <QDir>
#include <QFile>

#include "exchange_records.h"

namespace exchange {

namespace {

const QString kNumberInUse = QStringLiteral("同一檀家番号が存在します");
const QString kPlotExists = QStringLiteral("同一区画+整理番号が存在します");

// A rejected record's values as the error file holds them, in the file's
// own encoding: the bytes each value was read from, with the marks after
// them; a value the checks rewrote (a date) in its new form.
QList<QByteArray> errorBytes(const files::CsvReader& reader, const QStringList& asRead, const QStringList& line) {
    const files::TextEncoding encoding = reader.encoding();
    QList<QByteArray> out;
    out.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QString& value = line.at(i);
        // Values past the end of asRead, such as the reason or the empty values filled into a
        // short record, have no source bytes and are encoded from text.
        if (i < asRead.size() && value.startsWith(asRead.at(i))) {
            const QString marks = value.mid(asRead.at(i).size());
            // The integer division gives the number of whole marks: "****" gives 2 and matches, an
            // unmarked value gives 0 and matches the empty text. Any other ending, an odd length
            // included, means the value was changed, so its source bytes no longer apply.
            if (marks == QString(kErrorMark).repeated(marks.size() / kErrorMark.size())) {
                out << reader.bytesOf(static_cast<int>(i)) + files::encodeText(encoding, marks);
                continue;
            }
        }
        out << files::encodeText(encoding, value);
    }
    return out;
}

// Goes through the file's records: `handle` checks and writes one record
// and returns the reason it was rejected (empty: stored). The error file is
// written in the encoding the file was read in.
template <class Handle>
ImportCounts eachRecord(const QByteArray& file, files::Cp932RecordFile& errors, const Handle& handle) {
    ImportCounts counts;
    files::CsvReader reader(file);
    // Must precede the first write, since errorBytes delivers its bytes in the reader's encoding.
    errors.setEncoding(reader.encoding());
    while (!reader.atEnd()) {
        QStringList values = reader.readRecord(kValueCount);
        // Taken before the checks, which append marks to values or rewrite them; errorBytes needs
        // the unchanged text to tell the two apart.
        const QStringList asRead = values;
        ++counts.read;
        counts.cut = counts.cut || reader.cut();
        QString reason = checkRecordForm(values, reader.cut());
        // A record that fails the form check never reaches the handler, so it is neither converted
        // nor stored.
        if (reason.isEmpty()) reason = handle(values);
        if (reason.isEmpty()) continue;
        ++counts.rejected;
        // Has to run before the next readRecord, because bytesOf refers to the record the reader
        // holds now.
        errors.write(errorBytes(reader, asRead, errorLine(values, reason)));
    }
    // Closing here, still inside the import's callback, lets a failed close raise its error before
    // the transaction can commit.
    errors.close();
    return counts;
}

QString importMessage(const QString& subject, const ImportCounts& counts) {
    // A cut file alone is not enough for this text: kept tells whether the run was really left
    // uncommitted. With 10 records read, 3 rejected and kept false, the message below reports 3 of
    // 10 not registered.
    if (counts.kept && counts.cut)
        return QStringLiteral(
            "入力ファイルがレコードの途中で終わっています。何も登録せず、元のデータはそのまま残しました。");
    QString text = counts.rejected > 0 ? QStringLiteral("%1 %2 件中 %3 がエラーで登録されませんでした")
                                             .arg(subject)
                                             .arg(counts.read)
                                             .arg(counts.rejected)
                                       : QStringLiteral("%1 %2 件を登録しました").arg(subject).arg(counts.read);
    if (counts.kept) text += QStringLiteral("\n登録できたデータがないため、元のデータはそのまま残しました。");
    return text;
}

QString exportMessage(const QString& subject, const ExportCounts& counts) {
    QString text = QStringLiteral("%1 %2 件を出力しました").arg(subject).arg(counts.written);
    if (counts.replaced > 0) text += QStringLiteral("\n〓に置き換えた文字があります（%1 件）").arg(counts.replaced);
    return text;
}

QString cannotCreate(const QString& path) {
    return QStringLiteral("出力ファイル「%1」を作成できません。ファイル名とフォルダを確認して下さい。")
        .arg(QDir::toNativeSeparators(path));
}

// The file is made when the first row comes, so an empty table leaves none.
template <class Walk>
ExportCounts exportFile(const QString& path, const Walk& walk) {
    ExportCounts counts;
    files::Cp932RecordFile out;
    bool created = false;
    try {
        walk([&](const QStringList& values) {
            if (!created) {
                // When creation fails, created is still false, so the handler below does not
                // delete whatever already stands at that path.
                if (!out.create(path)) throw files::FileError(cannotCreate(path));
                created = true;
            }
            ++counts.written;
            // Counts the record once, however many of its characters were replaced.
            if (out.write(values) > 0) ++counts.replaced;
        });
        // Inside the try, so that an error on closing also removes the file.
        if (created) out.close();
    } catch (...) {
        if (created) QFile::remove(path);
        throw;
    }
    return counts;
}

}  // namespace

ImportCounts importHouseholdFile(db::Database& db, const QByteArray& file, records::HouseholdImportRule rule,
                                 files::Cp932RecordFile& errors, const QDate& today) {
    const bool numbersFromFile = rule != records::HouseholdImportRule::IssueNumbers;
    ImportCounts counts;
    const bool committed = records::importHouseholds(db, rule, [&](const records::HouseholdImportWriter& write) {
        MasterValueLearner districts(db, records::MasterCategory::地区);
        counts = eachRecord(file, errors, [&](QStringList& values) -> QString {
            QString reason = ValidateHouseholdRecord(values, numbersFromFile);
            if (!reason.isEmpty()) return reason;
            records::Household h = householdFromValues(values, numbersFromFile, today);
            switch (write(h)) {
                case records::HouseholdImportWrite::Stored:
                    break;
                case records::HouseholdImportWrite::NumberInUse:
                    // Marked here because the clash shows only on writing, after the validation
                    // has passed. The marks reach the error line through the shared values list.
                    markValue(values, 1);
                    markValue(values, 2);
                    return kNumberInUse;
                case records::HouseholdImportWrite::CounterExhausted:
                    return kCounterUpdateFailed;
            }
            // Reached only after a successful write, so a rejected household adds no district.
            if (!h.tbldnk_chiku.isEmpty()) districts.learn(h.tbldnk_chiku);
            return QString();
        });
        // False for a cut file tells the records function that the input was incomplete, even if
        // every earlier record was stored.
        return !counts.cut;
    });
    // Set after the run because the callback replaces counts as a whole; an earlier value would be
    // lost.
    counts.kept = !committed;
    return counts;
}

ImportCounts importGraveFile(db::Database& db, const QByteArray& file, records::GraveImportRule rule,
                             files::Cp932RecordFile& errors, const QDate& today) {
    ImportCounts counts;
    const bool committed = records::importGraves(db, rule, [&](const records::GraveImportWriter& write) {
        counts = eachRecord(file, errors, [&](QStringList& values) -> QString {
            QString reason = ValidateGraveRecord(values);
            if (!reason.isEmpty()) return reason;
            // The validation may already have rewritten dates in values, so a plot refused here
            // shows them in the new form on its error line.
            switch (write(plotFromValues(values, today))) {
                case records::GraveImportWrite::Stored:
                    return QString();
                case records::GraveImportWrite::PlotExists:
                    markValue(values, 1);
                    markValue(values, 2);
                    return kPlotExists;
                case records::GraveImportWrite::CounterExhausted:
                    return kCounterUpdateFailed;
            }
            return QString();
        });
        return !counts.cut;
    });
    counts.kept = !committed;
    return counts;
}

ExportCounts exportHouseholdFile(db::Database& db, const QString& path) {
    return exportFile(path, [&](const auto& write) {
        // Each row is converted and written during the walk, so the table is not collected in
        // memory here, and a write error breaks off the walk.
        records::walkAllHouseholds(db, [&](const records::Household& h) { write(householdValues(h)); });
    });
}

ExportCounts exportGraveFile(db::Database& db, const QString& path) {
    return exportFile(path, [&](const auto& write) {
        records::walkAllPlots(db, [&](const records::GravePlot& p) { write(graveValues(p)); });
    });
}

QString householdImportMessage(const ImportCounts& counts) { return importMessage(QStringLiteral("檀家さん"), counts); }
QString graveImportMessage(const ImportCounts& counts) { return importMessage(QStringLiteral("お墓登録"), counts); }
QString householdExportMessage(const ExportCounts& counts) { return exportMessage(QStringLiteral("檀家さん"), counts); }
QString graveExportMessage(const ExportCounts& counts) { return exportMessage(QStringLiteral("お墓登録情報"), counts); }

}  // namespace exchange
