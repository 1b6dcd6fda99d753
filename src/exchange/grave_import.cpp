/*
 * Builds the options of a grave import and turns the ticked box into one import rule. A click on
 * 確定 starts RunImport, which gives runImport the text of CheckImportOptions, a question that stays
 * empty unless all plots are to be deleted first, and a callback that imports the file and returns
 * its message.
 */
#include "grave_import.h"

#include <database/database.h>
#include <plots.h>

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QVBoxLayout>

#include "exchange_runs.h"

お墓一括::お墓一括() : ImportScreen(QStringLiteral("お墓一括"), QStringLiteral("お墓一括登録")) {
    auto* options = new QWidget(this);
    auto* column = new QVBoxLayout(options);
    column->addWidget(new QLabel(QStringLiteral("登録方法"), options));
    削除 = makeOption(options, "削除", "削除後に登録する");
    更新 = makeOption(options, "更新", "同一データがあれば更新する");
    エラー = makeOption(options, "エラー", "同一データがあればエラーとする");
    column->addWidget(削除);
    column->addWidget(更新);
    column->addWidget(エラー);
    buildLayout({input, output}, options);
    onClicked(確定, [this] { RunImport(); });
}

QString お墓一括::CheckImportOptions() const {
    if (input->fileName().isEmpty()) return kNoInputFile;
    if (unfitOutput(*output, input)) return kNoOutputFile;
    // Counting the ticks tells the two mistakes apart: 2 or 3 ticks give the first text, 0 gives
    // the second, and exactly 1 passes.
    const int checked = int(削除->isChecked()) + int(更新->isChecked()) + int(エラー->isChecked());
    if (checked > 1) return QStringLiteral("選択できるオプションは一個のみです");
    if (checked == 0) return QStringLiteral("オプションを選択して下さい");
    return QString();
}

void お墓一括::RunImport() {
    using records::GraveImportRule;
    const GraveImportRule rule = 削除->isChecked()   ? GraveImportRule::DeleteFirst
                                 : 更新->isChecked() ? GraveImportRule::UpdateExisting
                                                     : GraveImportRule::RejectExisting;
    const QString question = rule == GraveImportRule::DeleteFirst
                                 ? QStringLiteral("入力お墓番号は無視し、登録前に一旦全件削除します")
                                 : QString();
    // The callback holds rule by reference, so it may be called only while this function is still
    // running.
    runImport(CheckImportOptions(), question,
              [&](db::Database& db, const QByteArray& file, files::Cp932RecordFile& errors) {
                  return exchange::graveImportMessage(
                      exchange::importGraveFile(db, file, rule, errors, QDate::currentDate()));
              });
}
