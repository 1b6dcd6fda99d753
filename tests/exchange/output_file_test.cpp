/*
 * Starts an import or export whose output name is a link to its own input, to the database or to
 * itself, and checks that the run stops with a single message. One test body serves every row of
 * the table: the row gives the screen, the option and the file behind the link. The link must be
 * in place before the run starts, and the linked file's bytes are taken before the screen opens,
 * so any write made through the second name shows up as a difference.
 */
#include <unistd.h>

#include "exchange_fixture.h"

namespace {

// An output name that is a second name of the file the run reads, or of the
// database file, is refused before the question, and nothing is written.
struct SecondName {
    const char* name;
    const char* screen;
    const char* option;  // empty: an export
    const char* target;  // what the output name stands for; empty: a loop of links
};
void PrintTo(const SecondName& c, std::ostream* os) { *os << c.name; }

class SecondNameOfAFile : public ImportTest, public ::testing::WithParamInterface<SecondName> {};

TEST_P(SecondNameOfAFile, IsRefusedBeforeAnything) {
    const SecondName& c = GetParam();
    addHouseholdRow(7, 0, "山田");
    addPlotRow(1, "A", "1", "元の区画");
    // The file has to exist before the link is made, because a hard link needs an existing target.
    // The exports get one too but never name it as input.
    writeFile("in.csv",
              {QString::fromUtf8(c.screen) == "お墓一括" ? QStringList(grave("B", "1")) : QStringList(household(1))});
    const QString out = dir() + "/out.csv";
    const QString target = c.target[0] ? dir() + "/" + QString::fromUtf8(c.target) : QString();
    // With no target, out.csv is a symbolic link to its own name, so following it never ends and
    // looking the file up fails. Otherwise a hard link gives one file two unrelated names, which
    // comparing paths could not reveal.
    if (target.isEmpty())
        ASSERT_EQ(::symlink("out.csv", QFile::encodeName(out).constData()), 0);
    else
        ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(out).constData()), 0);
    const QByteArray before = target.isEmpty() ? QByteArray() : bytesOf(QString::fromUtf8(c.target));

    open(QString::fromUtf8(c.screen));
    if (c.option[0]) {
        name("入力File", "in.csv");
        check(QString::fromUtf8(c.option));
    }
    name("出力File", "out.csv");
    messages_.answer(true);
    run();
    // The whole list is compared, so any second message would fail the test as well.
    EXPECT_EQ(texts(), QStringList({"出力ファイルを指定して下さい。"}));
    if (!target.isEmpty()) {
        EXPECT_EQ(bytesOf(QString::fromUtf8(c.target)), before);
    }
    EXPECT_EQ(column("SELECT tbldnk_nameg FROM tbl_danka"), QStringList({"山田"}));
    EXPECT_EQ(column("SELECT tblhak_biko FROM tbl_ohaka"), QStringList({"元の区画"}));
}

INSTANTIATE_TEST_SUITE_P(
    Links, SecondNameOfAFile,
    ::testing::Values(SecondName{"household_errors_link_the_input", "檀家一括", "自動", "in.csv"},
                      SecondName{"household_errors_link_the_database", "檀家一括", "自動", "Vesmora.mdb"},
                      SecondName{"grave_errors_link_the_input", "お墓一括", "削除", "in.csv"},
                      SecondName{"grave_errors_link_the_database", "お墓一括", "削除", "Vesmora.mdb"},
                      SecondName{"household_export_links_the_database", "檀家出力", "", "Vesmora.mdb"},
                      SecondName{"grave_export_links_the_database", "お墓出力", "", "Vesmora.mdb"},
                      SecondName{"errors_name_that_cannot_be_looked_at", "檀家一括", "自動", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
