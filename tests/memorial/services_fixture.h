/*
 * Writes the rows that the memorial-service screens read and drives their result grids like a
 * user. A test stores households, members, deceased and services through the helpers, which all go
 * through exec, then opens a screen and reads its grid back with columnTexts. Rows are tied
 * together by household number and name, so a test gives the same pair to the helpers it combines.
 * RecordingScreen takes the place of a screen opened from the tested one and collects copies of
 * the global hand-over record.
 */
#pragma once

#include <database/database.h>
#include <widgets/result_grid.h>

#include <QDate>
#include <QString>
#include <QTableWidget>
#include <QTest>
#include <QVariant>

#include "test_support.h"

// Rows of the tables the memorial-service screens read, written directly.
class ServicesTest : public DbTest {
protected:
    void exec(const QString& statement, const db::Params& params = {}) {
        db::Database db;
        db.execute(statement, params);
    }

    void household(qint16 no, const QString& name, const QString& head = QStringLiteral("当主"),
                   const QString& kana = QStringLiteral("カナ")) {
        // Kana is bound before head, the reverse of the parameter order, because the values follow
        // the column list. The other texts are made from the number: household 3 gets 〒3, 住所3,
        // 番地3, 03-3 and 備考3, so a grid cell tells which household it came from.
        exec(QStringLiteral("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg, tbldnk_namek, "
                            "tbldnk_toshug, tbldnk_toshuk, tbldnk_yubin, tbldnk_jyusho1, tbldnk_jyusho2, "
                            "tbldnk_tel, tbldnk_chiku, tbldnk_bikou) VALUES (?, 0, ?, ?, ?, 'トウシュ', ?, ?, ?, ?, "
                            "'中央', ?)"),
             {no, name, kana, head, QStringLiteral("〒%1").arg(no), QStringLiteral("住所%1").arg(no),
              QStringLiteral("番地%1").arg(no), QStringLiteral("03-%1").arg(no), QStringLiteral("備考%1").arg(no)});
    }

    // Status 0 counts as living; the sponsor list leaves out a member stored with 1.
    void member(qint16 no, const QString& householdName, const QString& name, const QDate& born, qint16 status = 0) {
        exec(QStringLiteral("INSERT INTO tbl_kazoku (tblkzk_no1, tblkzk_no2, tblkzk_dnknameg, tblkzk_nameg, "
                            "tblkzk_sei_ymd, tblkzk_seishikbn) VALUES (?, 0, ?, ?, ?, ?)"),
             {no, householdName, name, born, status});
    }

    void deceased(qint16 no, const QString& householdName, const QString& name,
                  const QString& posthumous = QStringLiteral("釋某"), const QDate& died = QDate(2020, 3, 4)) {
        // The era, year, month and day are literals for 令和2年3月4日 and match the default `died`.
        // Another date changes tblkak_mei_ymd alone.
        exec(QStringLiteral("INSERT INTO tbl_kakocho (tblkak_no, tblkak_dnknameg, tblkak_dnknamek, "
                            "tblkak_zokunameg, tblkak_zokunamek, tblkak_mei_gname, tblkak_mei_gyy, tblkak_mei_gmm, "
                            "tblkak_mei_gdd, tblkak_mei_ymd, tblkak_kaimyoug, tblkak_kaimyouk, tblkak_kyounen, "
                            "tblkak_kankeisha, tblkak_zokugara, tblkak_bikou) VALUES (?, ?, 'カナ', ?, 'ゾク', '令和', "
                            "'2', '3', '4', ?, ?, 'カイ', 80, '関係者', '長男', ?)"),
             {no, householdName, name, died, posthumous, QStringLiteral("備考:") + name});
    }

    // The defaults describe a service neither performed nor booked, for household 1. `scheduled`
    // stays a null date until the test sets it. Half day "1" is morning and "2" afternoon.
    struct Service {
        qint16 no = 1;
        QString householdName = QStringLiteral("山田");
        QString name = QStringLiteral("山田一郎");
        QString title = QStringLiteral("1周忌");
        QDate scheduled;
        int performed = 0;
        int booked = 0;
        int noticed = 0;
        QVariant bookedDate;
        QString halfDay = QStringLiteral("1");
        int hour = 0;
        int minute = 0;
        QString place;
        QString sponsor;
    };
    // The performed and notice dates are not among these columns; tests that need them add them
    // with an UPDATE.
    void service(const Service& s) {
        exec(QStringLiteral("INSERT INTO tbl_hohyo (tblhoy_no, tblhoy_danknameg, tblhoy_zokunameg, tblhoy_kaimyog, "
                            "tblhoy_kaiki_mei, tblhoy_kaiki_yymd, tblhoy_kaiki_s, tblhoy_kaiki_rs, tblhoy_tsuchi_s, "
                            "tblhoy_kaiki_rymd, tblhoy_kaiki_ampm, tblhoy_kaiki_hour, tblhoy_kaiki_mint, "
                            "tblhoy_kaiki_basho, tblhoy_kaiki_seshug, tblhoy_ofuse, tblhoy_bikou, tblhoy_zokugara) "
                            "VALUES (?, ?, ?, '釋某', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '', '')"),
             {s.no, s.householdName, s.name, s.title, s.scheduled, s.performed, s.booked, s.noticed, s.bookedDate,
              s.halfDay, s.hour, s.minute, s.place, s.sponsor});
    }

    // Clicks grid row `row` (from 1) as a user does.
    static void clickRow(widgets::ResultGrid* grid, int row) {
        QTableWidget* view = grid->view();
        // Grid rows count the header as row 0, while the view numbers its data rows from 0.
        QTableWidgetItem* item = view->item(row - 1, 0);
        // visualItemRect gives viewport coordinates, so a row scrolled out of sight would put the
        // click outside the viewport.
        view->scrollToItem(item);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(item).center());
    }

    // Column `col` of the data rows shown, down to the first empty one.
    static QStringList columnTexts(const widgets::ResultGrid* grid, int col) {
        QStringList out;
        // Starts below the header row. Pick a column that is filled in all data rows, since a
        // blank cell ends the list early.
        for (int r = 1; r < grid->rows(); ++r) {
            const QString t = grid->text(r, col);
            if (t.isEmpty()) break;
            out << t;
        }
        return out;
    }
};

#include <hand_over_record.h>
#include <screens/screen.h>

// A screen the tested one opens, standing in for it: it keeps the hand-over
// record as its load step saw it.
struct RecordingScreen : screens::Screen {
    // `seen` is held by reference and must outlive the screen.
    RecordingScreen(const QString& name, std::vector<HandOverRecordFields>& seen) : Screen(name, name), seen_(seen) {}
    void load() override { seen_.push_back(HandOverRecord); }
    std::vector<HandOverRecordFields>& seen_;
};
