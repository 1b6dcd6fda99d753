#pragma once

#include <QString>
#include <array>

class QComboBox;

// Replaces the list's items with each non-empty grave section of the plot
// table once, in the index's text order ("10" before "9"), at most the first
// 100. Every plot counts, whatever household it is tied to and whether it is
// disposed. What the box shows (a typed or picked text, or nothing) stays as
// it was, and the fill emits no change signal, so no section counts as
// chosen by it.
void FillSectionList(QComboBox* List);

// What the last FillSectionList saw; both are emptied at the start of every
// fill.
namespace CMB区画 {
// The last section added to the list.
extern QString LastSectionListed;
// The sections added so far, from the first slot; the rest stay empty.
extern std::array<QString, 100> SectionsListed;
}  // namespace CMB区画
