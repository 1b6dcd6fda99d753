#pragma once

#include <QSet>
#include <QString>

class QComboBox;

namespace db {
class Database;
}

// The pick lists of the entry screens that the code master feeds. Category
// is a MasterCategory (records/code_master.h): 1 続柄, 2 地区, 3 場所.

// Replaces the list's items with the category's short names in ascending
// number. What the box shows (a typed or picked text) stays as it was.
void FillMasterList(qint16 Category, QComboBox* List);

// After a save: adds Value to its category, as name and short name, with the
// number after the category's highest (1 in an empty category), unless it
// already equals a name or a short name there (compared exactly: case and
// character width count). Callers call it only for a text that is not empty.
// A category whose highest number is 32767 learns nothing. It reads and
// writes through the caller's database, so that the entry is part of the
// save's transaction and rolls back with it.
void LearnMasterValue(db::Database& database, qint16 Category, const QString& Value);

// LearnMasterValue for the many values of one operation (an import run):
// the category is read once, at the first value, and every value learnt
// is remembered, so that learning goes in time linear in the values rather
// than reading the whole category again for each new one. It leaves
// MST設定 as it was.
class MasterValueLearner {
public:
    MasterValueLearner(db::Database& database, qint16 Category);
    void learn(const QString& Value);

private:
    db::Database& database_;
    qint16 category_;
    bool read_ = false;
    QSet<QString> known_;
    qint16 lastNo_ = 0;
};

// What the last LearnMasterValue saw, kept between calls.
namespace MST設定 {
// 1 when the value equalled an entry of its category.
extern qint16 MasterEntryFound;
// The last entry number seen before the walk stopped; after learning, the
// new entry's number.
extern qint16 LastMasterNo;
}  // namespace MST設定
