/*
 * Builds the menu from one static table and opens the screen belonging to the button pressed. The
 * constructor gives each button its target name twice: in the click handler, which passes it to
 * the registry, and in the "opens" property, which load() reads back and hands to opensScreens.
 * load() also empties the hand-over record, so no household or deceased person is carried over
 * from earlier work.
 */
#include "menu.h"

#include <screens/screen_registry.h>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "hand_over_record.h"
#include "master_screens.h"

const std::vector<メニュー::FrameEntries>& メニュー::layout() {
    // The button 檀家登録, for example, shows 照会･登録 and opens 檀家登. Captions may repeat (一覧表示 stands in
    // two frames), so the control name has to tell such buttons apart. The screen name must match
    // one added to the registry.
    static const std::vector<FrameEntries> frames = {
        {"Frame1",
         "檀家さん",
         {{"一覧表示", "一覧表示", "檀家一覧"},
          {"檀家登録", "照会･登録", "檀家登"},
          {"檀家一括登録", "檀家一括登録", "檀家一括"},
          {"檀家一括出力", "檀家一括出力", "檀家出力"}}},
        {"Frame2", "法要", {{"法要予定", "予約一覧", "法要一"}, {"法要通知", "法要通知", "法要通"}}},
        {"Frame3",
         "お墓",
         {{"お墓一覧", "一覧表示", "お墓一"},
          {"管理費", "管理費通知", "お墓通"},
          {"お墓登録", "区画･登録", "お墓新"},
          {"お墓一括登録", "お墓一括登録", "お墓一括"},
          {"お墓一括出力", "お墓一括出力", "お墓出力"}}},
        {"Frame4", "その他", {{"マスター登録", "マスター登録", "マスター登"}, {"年号登録", "年号登録", "年号登"}}},
    };
    return frames;
}

メニュー::メニュー() : Screen(QStringLiteral("メニュー"), QStringLiteral("メニュー")) {
    auto* outer = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    outer->addLayout(row);
    for (const FrameEntries& frame : layout()) {
        auto* box = new QGroupBox(QString::fromUtf8(frame.caption), this);
        box->setObjectName(QString::fromUtf8(frame.control));
        auto* column = new QVBoxLayout(box);
        for (const Entry& entry : frame.buttons) {
            auto* button = new QPushButton(QString::fromUtf8(entry.caption), box);
            button->setObjectName(QString::fromUtf8(entry.control));
            button->setMinimumSize(130, 36);
            button->setProperty("opens", QString::fromUtf8(entry.screen));
            const QString target = QString::fromUtf8(entry.screen);
            // The name is captured by value, because the loop's variables are gone by the time the
            // button is clicked.
            onClicked(button, [this, target] { openScreen(target); });
            column->addWidget(button);
        }
        column->addStretch();
        row->addWidget(box, 0, Qt::AlignTop);
    }
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    QPushButton* close = makeCloseButton();
    close->setMinimumSize(130, 36);
    closeRow->addWidget(close);
    closeRow->addStretch();
    outer->addLayout(closeRow);
}

void メニュー::load() {
    ResetHandOverRecord();
    HandOverRecord.HouseholdNo = 0;
    for (QPushButton* button : findChildren<QPushButton*>()) {
        const QVariant target = button->property("opens");
        // Buttons without the "opens" property lead to no screen and are passed over.
        if (target.isValid()) opensScreens(button, {target.toString()});
    }
}

void メニュー::openScreen(const QString& name) { screens::ScreenRegistry::instance().open(name); }

void registerFoundationScreens() {
    screens::ScreenRegistry::instance().add(QStringLiteral("メニュー"), [] { return new メニュー; });
    registerMasterScreens();
}
