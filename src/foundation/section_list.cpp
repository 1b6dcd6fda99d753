#include "section_list.h"

#include <database/database.h>
#include <plots.h>
#include <widgets/era_date_entry.h>

#include <QComboBox>
#include <QStringList>

namespace CMB区画 {
QString LastSectionListed;
std::array<QString, 100> SectionsListed;
}  // namespace CMB区画

namespace {

// Puts the section into the first empty slot unless a slot already holds
// it; with every slot taken, a new section is left out. An empty section
// equals an empty slot and so is never taken.
bool takeSlot(const QString& section) {
    for (QString& slot : CMB区画::SectionsListed) {
        if (slot == section) return false;
        if (slot.isEmpty()) {
            slot = section;
            return true;
        }
    }
    return false;
}

}  // namespace

void FillSectionList(QComboBox* List) {
    using namespace CMB区画;
    LastSectionListed.clear();
    SectionsListed.fill(QString());
    QStringList sections;
    db::Database db;
    records::walkPlotsBySectionAndLot(db, [&](const records::GravePlot& plot) {
        const QString& section = plot.tblhak_banchi1;
        if (section == LastSectionListed || !takeSlot(section)) return;
        sections << section;
        LastSectionListed = section;
    });
    widgets::setItemsKeepingText(List, sections);
}
