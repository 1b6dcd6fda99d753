/*
 * Decides on a tool-tip event whether a cell's text fits, by measuring it against the text area
 * the view's style gives, and shows the whole text when it does not.
 */
#include "cut_text_tips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

namespace widgets {

bool CutTextTipDelegate::textCut(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Works on a copy, since initStyleOption fills in the cell's own text, font and icon, which
    // all affect the room.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (opt.text.isEmpty()) return false;
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    // The style keeps this margin on either side of the text it draws.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    // With a text area of 60 and a margin of 3 the room is 54: a text 54 wide is whole, one of 55
    // is cut.
    const int room = textRect.width() - 2 * margin;
    return opt.fontMetrics.horizontalAdvance(opt.text) > room;
}

bool CutTextTipDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) {
    if (!event || !view || event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // A tip of the cell's own comes first.
    if (index.data(Qt::ToolTipRole).isValid()) return QStyledItemDelegate::helpEvent(event, view, option, index);
    if (!textCut(option, index)) {
        // Takes away a tip still showing from a neighbouring cell.
        QToolTip::hideText();
        event->ignore();
        return false;
    }
    // The cell's rectangle makes the tip vanish once the pointer leaves the cell.
    QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view->viewport(),
                       view->visualRect(index));
    return true;
}

}  // namespace widgets
