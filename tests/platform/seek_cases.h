#pragma once

// A table of seeks on one index and the row each finds, for the data
// layer's tests.
#include <database/indexed_table.h>
#include <gtest/gtest.h>

#include <QVariant>
#include <string>
#include <vector>

struct SeekCase {
    const char* comparison;
    QVariantList keys;
    const char* found;  // the label field's text of the row found; nullptr: NoMatch
};

inline void expectSeeks(db::IndexedTable& t, const std::vector<SeekCase>& cases, const QString& labelField) {
    for (const SeekCase& c : cases) {
        SCOPED_TRACE(std::string(c.comparison) + " " + QVariant(c.keys).toStringList().join(',').toStdString());
        t.seek(c.comparison, c.keys);
        if (c.found) {
            ASSERT_FALSE(t.noMatch());
            EXPECT_EQ(t.text(labelField), QString::fromUtf8(c.found));
        } else {
            EXPECT_TRUE(t.noMatch());
            EXPECT_TRUE(t.eof());
        }
    }
}
