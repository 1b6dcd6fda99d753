#pragma once

#include "exchange_screen.h"

class QCheckBox;

// お墓一括 (caption and message title "お墓一括登録"): registers the grave
// plots of an exchange file under new management numbers, deleting every
// plot first (削除), or changing (更新) or refusing (エラー) a record whose
// section and lot a plot has, writing each rejected record into the error
// file. The whole run is one transaction.
class お墓一括 : public ImportScreen {
public:
    お墓一括();

    void RunImport();
    QString CheckImportOptions() const;

    QCheckBox* 削除;
    QCheckBox* 更新;
    QCheckBox* エラー;
};
