/*
 * Fills a combo box with the sections found in tbl_ohaka and checks both the list and the state
 * that FillSectionList() leaves under CMB区画. That state outlives the call, so each fill has to
 * clear what a longer one before it left behind.
 */
#include <database/database.h>
#include <section_list.h>

#include <QComboBox>

#include "test_support.h"

namespace {

class SectionListTest : public DbTest {
protected:
    static QStringList items(const QComboBox& list) {
        QStringList out;
        for (int i = 0; i < list.count(); ++i) out << list.itemText(i);
        return out;
    }
};

// Each non-empty section once, in text order, whatever the plot's household
// or disposal; the list's earlier items go.
TEST_F(SectionListTest, EachSectionOnceInTextOrder) {
    // B stands in three plots and is listed once; the empty and the NULL section drop out. Text
    // order puts "10" before "9", and the full-width ｂ is a section of its own. That leaves six
    // entries in slots 0 to 5, so slot 6 must be empty.
    sql("INSERT INTO tbl_ohaka (tblhak_no, tblhak_banchi1, tblhak_banchi2, tblhak_dnk_no, tblhak_haiki_kbn) VALUES "
        "(1, 'C', '1', 0, 0), (2, 'B', '2', 5, 0), (3, 'A', '1', 0, 1), (4, 'B', '1', 0, 0), (5, '', '1', 0, 0), "
        "(6, NULL, '1', 0, 0), (7, '10', '1', 0, 0), (8, '9', '1', 0, 0), (9, 'ｂ', '1', 0, 0), (10, 'B', '3', 0, 0)");
    QComboBox list;
    list.addItems({"old", "items"});
    // addItems() had selected the first entry. The choice is undone before the counter is
    // connected, so that a change counted later comes from the fill.
    list.setCurrentIndex(-1);
    int changes = 0;
    QObject::connect(&list, &QComboBox::currentIndexChanged, [&] { ++changes; });
    FillSectionList(&list);
    EXPECT_EQ(items(list), (QStringList{"10", "9", "A", "B", "C", "ｂ"}));
    // Filling chooses no section.
    EXPECT_EQ(list.currentIndex(), -1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(CMB区画::LastSectionListed, "ｂ");
    EXPECT_EQ(CMB区画::SectionsListed[5], "ｂ");
    EXPECT_TRUE(CMB区画::SectionsListed[6].isEmpty());
}

TEST_F(SectionListTest, NoPlotsGiveAnEmptyListAndClearedState) {
    QComboBox list;
    // A first fill with one section gives the second one something to clear.
    sql("INSERT INTO tbl_ohaka (tblhak_no, tblhak_banchi1) VALUES (1, 'A')");
    FillSectionList(&list);
    ASSERT_EQ(list.count(), 1);
    sql("DELETE FROM tbl_ohaka");
    FillSectionList(&list);
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(CMB区画::LastSectionListed.isEmpty());
    EXPECT_TRUE(CMB区画::SectionsListed[0].isEmpty());
}

// At most 100 sections: the first 100 in text order, without a message; a
// later fill on fewer sections starts from empty slots.
TEST_F(SectionListTest, HoldsAtMostTheFirstHundredSections) {
    QStringList expected;
    {
        db::Database db;
        // The sections go in from S104 down to S000, so insertion order cannot pass for text
        // order. Three padded digits make text order equal to number order, and S100 to S104 are
        // the five that must be left out.
        for (int i = 104; i >= 0; --i) {
            const QString section = QString("S%1").arg(i, 3, 10, QChar('0'));
            db.execute("INSERT INTO tbl_ohaka (tblhak_no, tblhak_banchi1, tblhak_banchi2) VALUES (?, ?, '1')",
                       {i + 1, section});
            if (i < 100) expected.prepend(section);
        }
    }
    QComboBox list;
    FillSectionList(&list);
    EXPECT_EQ(items(list), expected);
    EXPECT_EQ(CMB区画::LastSectionListed, "S099");
    EXPECT_TRUE(messages_.shown().empty());

    // Two sections remain, so slots 2 to 99 must lose what the full list had put there.
    sql("DELETE FROM tbl_ohaka WHERE tblhak_banchi1 > 'S001'");
    FillSectionList(&list);
    EXPECT_EQ(items(list), (QStringList{"S000", "S001"}));
    EXPECT_TRUE(CMB区画::SectionsListed[2].isEmpty());
    EXPECT_TRUE(CMB区画::SectionsListed[99].isEmpty());
}

}  // namespace
