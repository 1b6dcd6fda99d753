/*
 * Converts households and graves to the 17 text values of an exchange record and back. An import
 * record passes checkRecordForm() first, which makes sure that all values exist, then the matching
 * Validate function, and only then householdFromValues() or plotFromValues(). The checks work on
 * the caller's list itself: they append kErrorMark to faulty values and return a reason, which is
 * empty when the record is accepted. errorLine() joins the marked values and that reason for the
 * error file. The final conversions report nothing, so they rely on the checks having run.
 */
#include "exchange_records.h"

#include <files/cp932.h>
#include <input_check.h>
#include <record_values.h>

namespace exchange {

namespace {

const QString kFlagSet = QStringLiteral("1");
const QString kFlagClear = QStringLiteral("0");

QString number(qint64 n) { return QString::number(n); }

// "yyyy/mm/dd", written by hand: the exports write one for most values.
QString slashDate(const QDate& date) {
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    // The split below fills exactly four year places, so other years take the general function. An
    // invalid date goes there too, as getDate() sets its parts to 0.
    if (y < 1000 || y > 9999) return records::slashDate(date);
    // Uninitialized is enough because all ten characters are written: eight digits and two
    // slashes. 2005-04-01 puts 2,0,0,5 at 0 to 3, 0,4 at 5 and 6, and 0,1 at 8 and 9.
    QString text(10, Qt::Uninitialized);
    QChar* c = text.data();
    const int digits[8] = {y / 1000, y / 100 % 10, y / 10 % 10, y % 10, m / 10, m % 10, d / 10, d % 10};
    const int at[8] = {0, 1, 2, 3, 5, 6, 8, 9};
    for (int i = 0; i < 8; ++i) c[at[i]] = QChar(u'0' + digits[i]);
    c[4] = c[7] = QLatin1Char('/');
    return text;
}
QString dateText(const records::OptionalDate& d) { return d ? slashDate(*d) : QString(); }

// Only ASCII digits count, so signs, inner spaces and full-width digits are refused, and so is
// empty text.
bool allDigits(const QString& t) {
    if (t.isEmpty()) return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// A date as the imports take it: "yyyy/mm/dd", also without leading zeros
// or with "-" between the parts.
records::OptionalDate readDate(const QString& text) {
    const QString t = text.trimmed();
    int part[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    // Index of the part being read: 0 year, 1 month, 2 day. Each separator moves it on, and a
    // third one is refused.
    int p = 0;
    for (const QChar c : t) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            // The limit of four digits also keeps the part from overflowing on long input.
            if (++digits[p] > 4) return std::nullopt;
            part[p] = part[p] * 10 + (c.unicode() - u'0');
        } else if ((c == QLatin1Char('/') || c == QLatin1Char('-')) && p < 2) {
            ++p;
        } else {
            return std::nullopt;
        }
    }
    // "2005/4/1" has 4, 1 and 1 digits and passes; "05/4/1" fails on its two-digit year. Whether
    // the day exists, as 2023/02/30 does not, is left to QDate below.
    if (p != 2 || digits[0] != 4 || digits[1] == 0 || digits[1] > 2 || digits[2] == 0 || digits[2] > 2)
        return std::nullopt;
    const QDate date(part[0], part[1], part[2]);
    if (!date.isValid()) return std::nullopt;
    return date;
}

// A fee in whole yen, as the entry screens take it: up to eight digits.
std::optional<qint64> readFee(const QString& text) { return yenAmount(text); }

// Gives nothing for empty, non-digit or too large text and for numbers below lowest. "40000" is
// all digits but does not fit 16 bits.
std::optional<qint16> readNumber(const QString& text, int lowest) {
    const QString t = text.trimmed();
    if (!allDigits(t)) return std::nullopt;
    const std::optional<qint16> n = records::toInt16(t);
    if (!n || *n < lowest) return std::nullopt;
    return n;
}

// Values are counted from 1, as in the checks below. The list must already hold value n, which the
// padding in checkRecordForm() ensures.
const QString& v(const QStringList& values, int n) { return values.at(n - 1); }

}  // namespace

// Appends to the value, so an empty value is no longer empty once marked. Conditions that test for
// emptiness must therefore be worked out before marking.
void markValue(QStringList& values, int n) { values[n - 1] += kErrorMark; }

// Values 5 and 15 are flags derived from the texts in 6 and 16, so an exported record never
// contradicts itself.
QStringList householdValues(const records::Household& row) {
    using namespace records;
    return {number(row.tbldnk_no1),
            number(row.tbldnk_no2),
            row.tbldnk_nameg,
            row.tbldnk_namek,
            row.tbldnk_dnkkbn == HouseholdClass::檀家 ? kFlagSet : kFlagClear,
            row.tbldnk_dnkkbn,
            row.tbldnk_yubin,
            row.tbldnk_jyusho1,
            row.tbldnk_jyusho2,
            row.tbldnk_tel,
            row.tbldnk_fax,
            row.tbldnk_chiku,
            row.tbldnk_toshug,
            row.tbldnk_toshuk,
            row.tbldnk_haka_basho == GravePlace::境内 ? kFlagSet : kFlagClear,
            row.tbldnk_haka_basho,
            row.tbldnk_bikou};
}

// The order must stay the one that ValidateGraveRecord() and plotFromValues() count by. A missing
// date becomes an empty value, which reads back as no date.
QStringList graveValues(const records::GravePlot& row) {
    return {row.tblhak_banchi1,
            row.tblhak_banchi2,
            number(row.tblhak_dnk_no),
            row.tblhak_dnk_kbn,
            row.tblhak_dnk_nameg,
            row.tblhak_dnk_namek,
            row.tblhak_bohyo_kbn,
            row.tblhak_bohyo_mei,
            dateText(row.tblhak_shiyo_stymd),
            number(row.tblhak_shiyo_ryokin),
            dateText(row.tblhak_shiyo_jrymd),
            number(row.tblhak_kanri_ryokin),
            dateText(row.tblhak_kanri_jrymd),
            dateText(row.tblhak_kanri_nxymd),
            number(row.tblhak_haiki_kbn),
            dateText(row.tblhak_haiki_ymd),
            row.tblhak_biko};
}

// The length is settled first, since the later steps reach for values up to kValueCount. Values
// beyond that number are not looked at.
QString checkRecordForm(QStringList& values, bool cut) {
    // Padding a short record also keeps the reason in its usual column: 15 values get two empty
    // ones, and errorLine() then adds the reason as the 18th.
    if (values.size() < kValueCount) {
        while (values.size() < kValueCount) values << QString();
        return QStringLiteral("項目数が不足しています");
    }
    if (cut) {
        markValue(values, kValueCount);
        return QStringLiteral("ファイルが項目の途中で終わっています");
    }
    // The loop does not stop at the first damaged value, so that all of them are marked.
    bool undecodable = false;
    for (int n = 1; n <= kValueCount; ++n) {
        // A NUL is no character of a text file: the file is damaged there,
        // or is no text of either encoding (UTF-16).
        const QString& value = v(values, n);
        if (!files::holdsUndecodableBytes(value) && !value.contains(QChar(u'\0'))) continue;
        markValue(values, n);
        undecodable = true;
    }
    return undecodable ? QStringLiteral("文字コードが正しくありません") : QString();
}

// Stops at the first failed check, unlike the grave check: with both name and telephone missing,
// only value 3 is marked and reported. The order of the table thus decides the reason.
QString ValidateHouseholdRecord(QStringList& values, bool numbersFromFile) {
    using namespace records;
    struct Check {
        bool failed;
        int marked[2];  // 0: none
        const char* reason;
    };
    const QString& cls = v(values, 6);
    const QString& place = v(values, 16);
    // A missing number has its own reason and switches off the two tests below. An empty second
    // number is allowed and is later read as 0.
    const bool noNumber = numbersFromFile && v(values, 1).isEmpty();
    const bool badNo1 = numbersFromFile && !noNumber && !readNumber(v(values, 1), 1);
    const bool badNo2 = numbersFromFile && !noNumber && !v(values, 2).isEmpty() && !readNumber(v(values, 2), 0);
    // All conditions are evaluated here, before the loop marks anything. An empty class or place
    // passes, because householdFromValues() then goes by the flag in value 5 or 15.
    const Check checks[] = {
        {v(values, 3).isEmpty(), {3, 0}, "檀家名は必須です"},
        {v(values, 4).isEmpty(), {4, 0}, "檀家名カナは必須です"},
        {!cls.isEmpty() && cls != HouseholdClass::一般 && cls != HouseholdClass::檀家, {6, 5}, "檀家区分は必須です"},
        {v(values, 7).isEmpty(), {7, 0}, "郵便番号は必須です"},
        {v(values, 8).isEmpty(), {8, 0}, "住所1は必須です"},
        {v(values, 10).isEmpty(), {10, 0}, "電話は必須です"},
        {v(values, 13).isEmpty(), {13, 0}, "当主名は必須です"},
        {v(values, 14).isEmpty(), {14, 0}, "当主カナは必須です"},
        {!place.isEmpty() && place != GravePlace::境外 && place != GravePlace::境内,
         {16, 15},
         "墓所を正しく入力して下さい"},
        {noNumber, {1, 0}, "檀家番号入力を選択時は必須です"},
        // Numbers that a 16-bit household number cannot hold.
        {badNo1 || badNo2, {badNo1 ? 1 : 0, badNo2 ? 2 : 0}, "檀家番号に正しく入力して下さい"},
    };
    for (const Check& c : checks) {
        if (!c.failed) continue;
        for (int n : c.marked)
            if (n != 0) markValue(values, n);
        return QString::fromUtf8(c.reason);
    }
    return QString();
}

records::Household householdFromValues(const QStringList& values, bool numbersFromFile, const QDate& today) {
    using namespace records;
    Household h;
    // Without numbers from the file, both keep what a new Household holds, and the file's values 1
    // and 2 are ignored.
    if (numbersFromFile) {
        h.tbldnk_no1 = readNumber(v(values, 1), 1).value_or(0);
        h.tbldnk_no2 = readNumber(v(values, 2), 0).value_or(0);
    }
    h.tbldnk_nameg = v(values, 3);
    h.tbldnk_namek = v(values, 4);
    // The class text wins over the flag: 一般 in value 6 gives 一般 even with "1" in value 5. The flag
    // counts only when the text is empty.
    if (!v(values, 6).isEmpty())
        h.tbldnk_dnkkbn = v(values, 6);
    else
        h.tbldnk_dnkkbn = v(values, 5) == kFlagSet ? HouseholdClass::檀家 : HouseholdClass::一般;
    h.tbldnk_yubin = v(values, 7);
    h.tbldnk_jyusho1 = v(values, 8);
    h.tbldnk_jyusho2 = v(values, 9);
    h.tbldnk_tel = v(values, 10);
    h.tbldnk_fax = v(values, 11);
    h.tbldnk_chiku = v(values, 12);
    h.tbldnk_bikou = v(values, 17);
    // Derived from the kana name, so it has to follow that assignment.
    h.tbldnk_kanaidx = kanaIndex(h.tbldnk_namek);
    h.tbldnk_haka_basho =
        (v(values, 16) == GravePlace::境内 || v(values, 15) == kFlagSet) ? GravePlace::境内 : GravePlace::境外;
    h.tbldnk_toshug = v(values, 13);
    h.tbldnk_toshuk = v(values, 14);
    h.tbldnk_oyano = 0;
    h.tbldnk_bunkekbn = kFlagClear;
    h.tbldnk_addymd = today;
    return h;
}

// Goes through all checks, marking every faulty value, but returns only the first reason. Accepted
// dates are rewritten in the list, so even a good record may come back changed.
QString ValidateGraveRecord(QStringList& values) {
    QString reason;
    auto fail = [&](int n, const char* text) {
        markValue(values, n);
        if (reason.isEmpty()) reason = QString::fromUtf8(text);
    };
    // A date value: empty, or a date, which is rewritten as "yyyy/mm/dd".
    auto dateOk = [&](int n) {
        const records::OptionalDate d = readDate(v(values, n));
        // "2005-4-1" becomes "2005/04/01". Text that is no date stays as it was, so the error file
        // shows what was read.
        if (d) values[n - 1] = slashDate(*d);
        return d.has_value();
    };
    auto given = [&](int n) { return !v(values, n).isEmpty(); };
    if (!given(1)) fail(1, "お墓の区画は必須です");
    if (!given(2)) fail(2, "お墓の区画整理番号は必須です");
    if (given(3) && !readNumber(v(values, 3), 0)) fail(3, "檀家番号に正しく入力して下さい");

    // Both an empty class and "0" mean no household, and then the two names may be empty.
    const bool household = given(4) && v(values, 4) != kFlagClear;
    const bool noName = household && !given(5);
    const bool noKana = household && !given(6);
    if (noName) fail(5, "檀家区分入力時には檀家名は必須です");
    if (noKana) fail(6, "檀家区分入力時には檀家カナは必須です");
    // One mark for the class, even when both names are missing.
    if (noName || noKana) markValue(values, 4);

    const bool marker = given(7) && v(values, 7) != records::MarkerKind::空;
    const bool noMarkerName = marker && !given(8);
    const bool noStart = marker && !given(9);
    // A start date is checked whenever it is given, also without a marker. noStart and badStart
    // exclude each other, so value 9 is marked once at most.
    const bool badStart = given(9) && !dateOk(9);
    if (noMarkerName) fail(8, "墓標区分入力時には墓標名は必須です");
    if (noStart) fail(9, "墓標区分入力時には使用開始日は必須です");
    if (badStart) fail(9, "使用開始日に正しく入力して下さい");
    if (marker && (noMarkerName || noStart || badStart)) markValue(values, 7);

    if (given(10) && !readFee(v(values, 10))) fail(10, "使用料に正しく入力して下さい");
    if (given(11) && !dateOk(11)) fail(11, "使用料受領日に正しく入力して下さい");
    if (given(12) && !readFee(v(values, 12))) fail(12, "管理費に正しく入力して下さい");
    if (given(13) && !dateOk(13)) fail(13, "管理費受領日に正しく入力して下さい");
    // The two dates belong together: with a receipt date the next date must be present and valid,
    // and without one it must be empty.
    if (given(13) && !(given(14) && dateOk(14))) fail(14, "管理費次回日に正しく入力して下さい");
    if (!given(13) && given(14)) fail(14, "管理費受領日に入力がなければ管理費次回日は無効です");

    const bool disposed = v(values, 15) == kFlagSet;
    const bool noDisposalDate = disposed && !given(16);
    // A disposal date has to be valid even when the flag does not say disposed.
    const bool badDisposalDate = given(16) && !dateOk(16);
    if (noDisposalDate) fail(16, "墓標区分入力時にはW_廃棄日は必須です");
    if (badDisposalDate) fail(16, "W_廃棄日に正しく入力して下さい");
    if (disposed && (noDisposalDate || badDisposalDate)) markValue(values, 15);
    // Leaves empty, "0" and "1" as the accepted flags; " 1" fails, since nothing is trimmed here.
    if (given(15) && !disposed && v(values, 15) != kFlagClear) fail(15, "W_廃棄区分に正しく入力して下さい");
    return reason;
}

records::GravePlot plotFromValues(const QStringList& values, const QDate& today) {
    records::GravePlot p;
    p.tblhak_banchi1 = v(values, 1);
    p.tblhak_banchi2 = v(values, 2);
    // An empty household number is accepted by the check and becomes 0, as empty fees do below.
    p.tblhak_dnk_no = readNumber(v(values, 3), 0).value_or(0);
    p.tblhak_dnk_kbn = v(values, 4);
    p.tblhak_dnk_nameg = v(values, 5);
    p.tblhak_dnk_namek = v(values, 6);
    p.tblhak_bohyo_kbn = v(values, 7);
    p.tblhak_bohyo_mei = v(values, 8);
    p.tblhak_shiyo_stymd = readDate(v(values, 9));
    p.tblhak_shiyo_ryokin = readFee(v(values, 10)).value_or(0);
    p.tblhak_shiyo_jrymd = readDate(v(values, 11));
    p.tblhak_kanri_ryokin = readFee(v(values, 12)).value_or(0);
    // Both dates are set or neither, matching the rule in ValidateGraveRecord().
    if (!v(values, 13).isEmpty()) {
        p.tblhak_kanri_jrymd = readDate(v(values, 13));
        p.tblhak_kanri_nxymd = readDate(v(values, 14));
    }
    // Anything but "1" counts as in use, the empty value included.
    p.tblhak_haiki_kbn = v(values, 15) == kFlagSet ? records::DisposalFlag::Disposed : records::DisposalFlag::InUse;
    p.tblhak_haiki_ymd = readDate(v(values, 16));
    p.tblhak_kanaidx = records::kanaIndex(p.tblhak_dnk_namek);
    p.tblhak_biko = v(values, 17);
    p.tblhak_add_ymd = today;
    return p;
}

// Adds the reason to a copy, so the caller's list keeps its length.
QStringList errorLine(const QStringList& values, const QString& reason) { return QStringList(values) << reason; }

}  // namespace exchange
