#include <era_calendar.h>
#include <hub_screens.h>
#include <printing/label_sheet.h>

#include <QDir>
#include <QListWidget>
#include <QProcess>

#include "grave_fixture.h"

namespace {

// The grave register as an office user walks it: a plot entered, tied to a
// household from the household screen through the section picker, disposed
// of, found in the section list, and the next month's fee labels printed.
class GraveRoadTest : public GraveTest {
protected:
    void SetUp() override {
        GraveTest::SetUp();
        registerHubScreens();
        setCounter(0);
        addHousehold(7, QStringLiteral("山田"));
        addHousehold(8, QStringLiteral("鈴木"));
    }
    static QLineEdit* boxOf(const screens::Screen& s, const QString& name) {
        QLineEdit* b = s.findChild<QLineEdit*>(name);
        EXPECT_NE(b, nullptr) << name.toStdString();
        return b;
    }
    static QStringList linesOf(const screens::Screen* s, const QString& list) {
        QStringList out;
        auto* l = s->findChild<QListWidget*>(list);
        for (int i = 0; l && i < l->count(); ++i) out << l->item(i)->text();
        return out;
    }
};

TEST_F(GraveRoadTest, EnterTieDisposeListAndLabel) {
    auto& registry = screens::ScreenRegistry::instance();
    const QDate nextMonth = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1).addMonths(1);
    const QDate due = nextMonth.addDays(9);
    addPlot(plot(50).at("西", "1").of(8, QStringLiteral("鈴木")).marked("鈴木家").billed(due));
    setCounter(50);

    // お墓新: a plot of no household, billed next month.
    open(QStringLiteral("お墓新"));
    set("frm13_banchi1", QStringLiteral("東"));
    set("frm13_banchi2", "12");
    set("frm13_bohyo", QStringLiteral("佐藤家"));
    set("墓地使用料", "300000");
    set("墓地管理費", "6000");
    QString era, eraText, eraYear;
    DateToEraText(due, eraText, era, eraYear);
    typeDate(QStringLiteral("次回"), era, eraYear.toInt(), due.month(), due.day());
    messages_.answer(true);
    click("登録");
    ASSERT_EQ(text("frm13_haka_no"), "51");
    EXPECT_EQ(field(51, "tblhak_kanri_nxymd").toString(), due.toString(Qt::ISODate));
    click("終了");

    // 檀家登 → お墓登 → 紐区画: the new plot tied to household 7.
    screens::Screen* hub = registry.open(QStringLiteral("檀家登"));
    ASSERT_NE(hub, nullptr);
    boxOf(*hub, "frm01_no")->setText("7");
    clickIn(hub, QStringLiteral("照会"));
    bool picked = false;
    registry.setModalHook([&](screens::Screen& s) {
        if (s.screenName() == QStringLiteral("紐区画")) {
            chooseSection(&s, QStringLiteral("東"));
            clickRow(&s, 1);
            clickIn(&s, QStringLiteral("紐付け"));
            picked = true;
            return;
        }
        ASSERT_EQ(s.screenName(), QStringLiteral("お墓登"));
        EXPECT_EQ(boxOf(s, "frm13_dankag")->text(), "山田");
        clickIn(&s, QStringLiteral("区画紐付"));
        EXPECT_EQ(boxOf(s, "frm13_haka_no")->text(), "51");
        messages_.answer(true);
        clickIn(&s, QStringLiteral("更新"));
        clickIn(&s, QStringLiteral("終了"));
    });
    clickIn(hub, QStringLiteral("お墓登録"));
    EXPECT_TRUE(picked);
    EXPECT_EQ(field(51, "tblhak_dnk_no").toInt(), 7);
    EXPECT_EQ(linesOf(hub, "frm01_haka_bohyo"), (QStringList{"佐藤家"}));

    // Disposed of from the household's grave list.
    registry.setModalHook([&](screens::Screen& s) {
        auto* list = s.findChild<QListWidget*>("frm13_all_bohyo");
        ASSERT_EQ(list->count(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        clickIn(&s, QStringLiteral("廃棄"));
        clickIn(&s, QStringLiteral("終了"));
    });
    clickIn(hub, QStringLiteral("お墓登録"));
    registry.setModalHook({});
    EXPECT_EQ(field(51, "tblhak_haiki_kbn").toInt(), 1);
    EXPECT_TRUE(linesOf(hub, "frm01_haka_bohyo").isEmpty());
    clickIn(hub, QStringLiteral("終了"));

    // お墓一: found in its section with its disposal date.
    screens::Screen* list = open(QStringLiteral("お墓一"));
    chooseSection(list, QStringLiteral("東"));
    DateToEraText(QDate::currentDate(), eraText, era, eraYear);
    EXPECT_EQ(gridOf(list)->rowTexts(1).value(11), eraText);
    EXPECT_EQ(gridOf(list)->rowTexts(1).value(3), "");  // untied
    clickIn(list, QStringLiteral("終了"));

    // お墓通: next month's fees, labels into a PDF.
    printing::PrintSystemDouble noPrinter;
    noPrinter.destination = {};
    screens::Screen* notices = open(QStringLiteral("お墓通"));
    set("frm21_from", nextMonth.toString("yyyy/MM/dd"));
    set("frm21_to", nextMonth.addMonths(1).addDays(-1).toString("yyyy/MM/dd"));
    click("表示");
    EXPECT_EQ(columnOf(notices, 0), (QStringList{"50", "51"}));
    messages_.clear();
    click("通知");
    const QStringList pdfs = QDir(dir()).entryList({"*.pdf"});
    ASSERT_EQ(pdfs.size(), 1);
    // The disposed plot has no household any more: it is reported and gets no label.
    EXPECT_EQ(texts().size(), 2u) << utf8(texts());
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QDir(dir()).absoluteFilePath(pdfs.first()), QStringLiteral("-")});
    ASSERT_TRUE(reader.waitForFinished(30000));
    const QString printed = QString::fromUtf8(reader.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(printed.contains(QStringLiteral("鈴木一郎"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("山田一郎"))) << printed.toStdString();
}

// お墓新 shows plot 902 free; from the household screen お墓登 ties it to
// household 12; back on お墓新, 削除 answered Yes deletes nothing: the
// plot is no longer the free plot the screen shows.
TEST_F(GraveRoadTest, APlotEntryDeleteOfAPlotTiedSinceKeepsTheGrave) {
    auto& registry = screens::ScreenRegistry::instance();
    addHousehold(12, QStringLiteral("山田"));
    addPlot(plot(902).at("北", "9").marked(QString(), QStringLiteral("空")));
    open(QStringLiteral("お墓新"));
    set("frm13_haka_no", "902");
    click("照会");
    ASSERT_TRUE(checked("frm13_haka3"));

    screens::Screen* hub = registry.open(QStringLiteral("檀家登"));
    ASSERT_NE(hub, nullptr);
    boxOf(*hub, "frm01_no")->setText("12");
    clickIn(hub, QStringLiteral("照会"));
    registry.setModalHook([&](screens::Screen& s) {
        if (s.screenName() == QStringLiteral("紐区画")) {
            chooseSection(&s, QStringLiteral("北"));
            clickRow(&s, 1);
            clickIn(&s, QStringLiteral("紐付け"));
            return;
        }
        clickIn(&s, QStringLiteral("区画紐付"));
        boxOf(s, "frm13_bohyo")->setText(QStringLiteral("山田家"));
        messages_.answer(true);
        clickIn(&s, QStringLiteral("更新"));
        clickIn(&s, QStringLiteral("終了"));
    });
    clickIn(hub, QStringLiteral("お墓登録"));
    registry.setModalHook({});
    ASSERT_EQ(field(902, "tblhak_dnk_no").toInt(), 12);
    messages_.clear();

    messages_.answer(true);
    click("削除");
    EXPECT_EQ(texts(), (std::vector<QString>{QStringLiteral("お墓を削除します。内容を確認して下さい。"),
                                             QStringLiteral("他の画面で内容が変更されています。照会し直して下さい")}))
        << utf8(texts());
    EXPECT_EQ(field(902, "tblhak_dnk_no").toInt(), 12);
    EXPECT_EQ(field(902, "tblhak_bohyo_mei").toString(), QStringLiteral("山田家"));
}

}  // namespace
