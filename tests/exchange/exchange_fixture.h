#pragma once

#include <files/cp932.h>
#include <files/csv_text.h>
#include <files/text_files.h>
#include <screens/screen.h>
#include <screens/screen_registry.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <vector>

#include "test_support.h"

// Readable failure output.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The exchange screens in a fresh database folder: exchange files are
// written and read in CP932 in the test's folder, the screens are driven
// as the user does.
class ExchangeTest : public DbTest {
protected:
    void SetUp() override;

    // Writes the records as exchange lines (quoted, CRLF) in CP932.
    void writeFile(const QString& name, const std::vector<QStringList>& records) const;
    void writeBytes(const QString& name, const QByteArray& bytes) const;
    QByteArray bytesOf(const QString& name) const;
    // The records of a file written in CP932, each as many values as it holds
    // on its line.
    std::vector<QStringList> linesOf(const QString& name) const;

    screens::Screen* open(const QString& screen);
    // Types a name into a name box ("入力File", "出力File").
    void name(const QString& box, const QString& text);
    // Clicks the file in the panel's file list ("INFile", "OUTFile").
    void pick(const QString& list, const QString& file);
    void check(const QString& option);
    void run();
    QStringList texts() const;

    screens::Screen* screen_ = nullptr;
};

// One household record of 17 values, valid for every import rule: value n
// can be changed with set(n, text).
struct Values {
    QStringList v;
    Values& set(int n, const QString& text) {
        v[n - 1] = text;
        return *this;
    }
    operator QStringList() const { return v; }
};
Values household(int no);
Values grave(const QString& section, const QString& lot);
