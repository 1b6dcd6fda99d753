#pragma once

#include <QStyledItemDelegate>

namespace widgets {

// A list cell too narrow for its text shows it cut with "…"; this delegate
// answers the tool-tip event over such a cell with its whole text, and shows
// no tip over a cell that shows its text whole. It works out nothing while
// the cells are filled or painted: only when the pointer rests on a cell.
class CutTextTipDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Whether the cell's text, laid out as the view paints it, is cut.
    bool textCut(const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

}  // namespace widgets
