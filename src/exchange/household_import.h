#pragma once

#include <households.h>

#include "exchange_screen.h"

class QCheckBox;

// 檀家一括 (caption and message title "檀家一括登録"): registers the
// households of an exchange file, under numbers issued by the system
// (自動: every household is deleted first) or under the file's numbers (入力,
// with 更新 or エラー for a number already stored), writing each rejected
// record into the error file. The whole run is one transaction.
class 檀家一括 : public ImportScreen {
public:
    檀家一括();

    void RunImport();
    // The reason of the first failing name or option; empty when the run
    // may go on.
    QString CheckImportOptions() const;

    QCheckBox* 自動;
    QCheckBox* 入力;
    QCheckBox* 更新;
    QCheckBox* エラー;
};
