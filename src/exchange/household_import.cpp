/*
 * Builds two groups of options, how households are numbered and what happens to a number already
 * stored, and reduces them to one import rule. A click on 確定 starts RunImport, which passes the
 * result of CheckImportOptions, the question about deleting and the import callback to runImport.
 */
#include "household_import.h"

#include <database/database.h>

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QVBoxLayout>

#include "exchange_runs.h"

檀家一括::檀家一括() : ImportScreen(QStringLiteral("檀家一括"), QStringLiteral("檀家一括登録")) {
    auto* options = new QWidget(this);
    auto* column = new QVBoxLayout(options);
    column->addWidget(new QLabel(QStringLiteral("檀家番号"), options));
    自動 = makeOption(options, "自動", "自動採番");
    入力 = makeOption(options, "入力", "檀家番号入力");
    column->addWidget(自動);
    column->addWidget(入力);
    column->addSpacing(12);
    column->addWidget(new QLabel(QStringLiteral("登録方法"), options));
    更新 = makeOption(options, "更新", "同一データがあれば更新する");
    エラー = makeOption(options, "エラー", "同一データがあればエラーとする");
    column->addWidget(更新);
    column->addWidget(エラー);
    buildLayout({input, output}, options);
    onClicked(確定, [this] { RunImport(); });
}

QString 檀家一括::CheckImportOptions() const {
    if (unfitOutput(*output, input)) return kNoOutputFile;
    if (input->fileName().isEmpty()) return kNoInputFile;
    const bool automatic = 自動->isChecked();
    // With 自動 every household is deleted first, so no stored number can clash and the other three
    // options have no meaning.
    if (automatic && (入力->isChecked() || 更新->isChecked() || エラー->isChecked()))
        return QStringLiteral("自動採番を選択時は他のオプションの選択は出来ません");
    if (!automatic && 入力->isChecked()) {
        if (!更新->isChecked() && !エラー->isChecked()) return QStringLiteral("同一データ存在時の処理を選択して下さい");
        if (更新->isChecked() && エラー->isChecked())
            return QStringLiteral("同一データ存在時の処理はどちらかを選択して下さい");
    }
    // This also catches 更新 or エラー ticked alone: 更新 without 自動 or 入力 skips both blocks above and
    // ends here.
    if (!automatic && !入力->isChecked()) return QStringLiteral("自動採番又は番号入力のどちらかを選択して下さい");
    return QString();
}

void 檀家一括::RunImport() {
    using records::HouseholdImportRule;
    // Once the checks have passed, a run without 自動 has 入力 and exactly one of 更新 and エラー ticked,
    // so the last branch stands for エラー. 入力 itself needs no test here.
    const HouseholdImportRule rule = 自動->isChecked()   ? HouseholdImportRule::IssueNumbers
                                     : 更新->isChecked() ? HouseholdImportRule::UpdateExisting
                                                         : HouseholdImportRule::RejectExisting;
    const QString question = rule == HouseholdImportRule::IssueNumbers
                                 ? QStringLiteral("入力檀家番号は無視し、登録前に一旦全件削除します")
                                 : QString();
    runImport(CheckImportOptions(), question,
              [&](db::Database& db, const QByteArray& file, files::Cp932RecordFile& errors) {
                  return exchange::householdImportMessage(
                      exchange::importHouseholdFile(db, file, rule, errors, QDate::currentDate()));
              });
}
