#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QTableWidget;
class QTableWidgetItem;

namespace widgets {

// The width of a list column that shows an era date such as
// "令和10年12月31日" whole in the Japanese faces of the office machines
// (1600 twips cut its end off).
inline constexpr int kEraDateTwips = 2000;

// A read-only grid of text cells addressed the way the list screens think of
// them: grid row 0 is the fixed header row (when there is one), the data rows
// follow from 1. It offers what the list screens need of a grid: rows
// and columns (setting both to 0 clears every cell's text and colour), one
// fixed row, column widths in twips, a current cell, cell texts, alignment,
// the background of a range of cells, the colours of the header, the grid
// lines and the area beyond the last row and column, and a click after which
// the current row is the row clicked.
//
// The fixed row is drawn by the view's own header, so that it stays in sight
// while the data rows scroll.
class ResultGrid : public QWidget {
public:
    explicit ResultGrid(QWidget* parent = nullptr);

    // Grid rows, the fixed row included.
    void setRows(int rows);
    int rows() const { return rows_; }
    void setCols(int cols);
    int cols() const;
    // 0 or 1; never more than the rows there are.
    void setFixedRows(int fixedRows);
    int fixedRows() const { return fixed_; }

    // 1 twip = 1/1440 inch, at the screen's logical resolution. A negative
    // width leaves the column at the grid's default width.
    void setColumnWidthTwips(int col, int twips);
    int twipsToPixels(int twips) const;

    // The current cell. A click makes the clicked cell current.
    void setCurrentCell(int row, int col);
    int currentRow() const { return currentRow_; }
    int currentCol() const { return currentCol_; }

    // Gives a data cell the state of a new one holding the text: the cell
    // colour, and the alignment given or else the general one.
    void resetCell(int row, int col, const QString& text = QString(),
                   std::optional<Qt::Alignment> alignment = std::nullopt);

    void setText(int row, int col, const QString& text);
    QString text(int row, int col) const;
    // Texts of one row, from column 0.
    QStringList rowTexts(int row) const;

    // A cell without an alignment of its own has the general alignment:
    // numbers right, other texts left, vertically centred.
    void setCellAlignment(int row, int col, Qt::Alignment alignment);
    Qt::Alignment cellAlignment(int row, int col) const;

    // Paints the cells from (row, col) to (toRow, toCol), both included.
    void fillBackground(int row, int col, int toRow, int toCol, const QColor& colour);
    QColor cellBackground(int row, int col) const;

    // The background a data cell gets when it is made.
    void setCellColour(const QColor& colour);
    QColor cellColour() const { return cellColour_; }
    void setHeaderColour(const QColor& colour);
    QColor headerColour() const { return headerColour_; }
    void setGridLineColour(const QColor& colour);
    QColor gridLineColour() const { return gridLineColour_; }
    // The area of the control beyond the last row and column.
    void setEmptyAreaColour(const QColor& colour);
    QColor emptyAreaColour() const { return emptyAreaColour_; }

    void setGridFont(const QFont& font);
    QFont gridFont() const;
    // The lists' font "ＭＳ Ｐゴシック" at the given size, falling back to a
    // Japanese face this machine has so that the texts render.
    static QFont listFont(double pointSize);

    // Called after a click on a cell (the header row gives row 0); the
    // clicked cell is current when the handler runs.
    void onClicked(std::function<void(int row, int col)> handler);

    // A fixed size as wide as the columns there are now, with room for the
    // vertical scroll bar, and as high as the header and `visibleRows` data
    // rows; further rows scroll.
    void fitToColumns(int visibleRows);

    // The view, for layouts and for tests that click like a user.
    QTableWidget* view() const { return view_; }

private:
    QTableWidgetItem* cell(int row, int col) const;
    QTableWidgetItem* headerCell(int col) const;
    void ensureItems();
    void clearHeader();
    void updateHeaderVisibility();
    void applyColours();
    void clicked(int row, int col);

    QTableWidget* view_;
    int rows_ = 0;
    int fixed_ = 0;
    int currentRow_ = 0;
    int currentCol_ = 0;
    QColor cellColour_{255, 255, 255};
    // The cells' background as an item holds it, made once: every fill sets
    // it on each cell.
    QBrush cellBrush_{cellColour_};
    QColor headerColour_{255, 255, 0};
    QColor gridLineColour_{192, 192, 192};
    QColor emptyAreaColour_{224, 224, 224};
    std::vector<std::function<void(int, int)>> clickHandlers_;
    // The width each column was last given, in twips as asked and in pixels
    // as the view took it (-1: none yet).
    struct SetWidth {
        int twips = 0;
        int pixels = -1;
    };
    std::vector<SetWidth> widths_;
};

}  // namespace widgets
