#include "result_grid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "cut_text_tips.h"

namespace widgets {

namespace {

// Marks a cell whose alignment was set on purpose; the others follow their text.
constexpr int kExplicitAlignment = Qt::UserRole + 1;

// A number as the lists show one: blanks around it, a sign, digits either
// plain or in groups of three after commas, a fraction; digits and blanks in
// their ASCII sense. Worked out by hand rather than by an expression: every
// cell of every page asks.
bool looksLikeNumber(QStringView t) {
    auto blank = [](char16_t c) { return c == u' ' || (c >= 0x09 && c <= 0x0D); };
    auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    const qsizetype n = t.size();
    qsizetype i = 0;
    while (i < n && blank(t[i].unicode())) ++i;
    if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
    const qsizetype start = i;
    while (i < n && digit(t[i].unicode())) ++i;
    if (i == start) return false;
    if (i < n && t[i] == u',') {
        // Groups: one to three digits first, then exactly three after each comma.
        if (i - start > 3) return false;
        while (i < n && t[i] == u',') {
            if (i + 4 > n || !digit(t[i + 1].unicode()) || !digit(t[i + 2].unicode()) || !digit(t[i + 3].unicode()))
                return false;
            i += 4;
        }
        if (i < n && digit(t[i].unicode())) return false;
    }
    if (i < n && t[i] == u'.') {
        const qsizetype fraction = ++i;
        while (i < n && digit(t[i].unicode())) ++i;
        if (i == fraction) return false;
    }
    while (i < n && blank(t[i].unicode())) ++i;
    return i == n;
}

Qt::Alignment generalAlignment(const QString& text) {
    // Most cells start with a letter: no number, and no need to ask the
    // expression.
    const QChar first = text.isEmpty() ? QChar() : text.front();
    if (text.isEmpty() ||
        (!first.isSpace() && !first.isDigit() && first != QLatin1Char('+') && first != QLatin1Char('-')))
        return Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment horizontal = looksLikeNumber(text) ? Qt::AlignRight : Qt::AlignLeft;
    return horizontal | Qt::AlignVCenter;
}

void setTextKeepingAlignment(QTableWidgetItem* item, const QString& text) {
    item->setText(text);
    if (!item->data(kExplicitAlignment).toBool()) item->setTextAlignment(generalAlignment(text));
}

// A data cell keeps its text, alignment and background itself and answers
// the view from them: a fill writes a hundred cells and more, and each write
// is then a few assignments rather than a search and a comparison per role.
class GridCell : public QTableWidgetItem {
public:
    explicit GridCell(const QBrush& background)
        : QTableWidgetItem(UserType), background_(background), alignment_(generalAlignment(QString())) {
        setFlags(Qt::ItemIsEnabled);
    }

    QTableWidgetItem* clone() const override { return new GridCell(*this); }

    QVariant data(int role) const override {
        switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole:
                return text_;
            case Qt::TextAlignmentRole:
                return QVariant(static_cast<int>(alignment_));
            case Qt::BackgroundRole:
                return background_;
            case kExplicitAlignment:
                return explicit_;
            default:
                return QTableWidgetItem::data(role);
        }
    }

    void setData(int role, const QVariant& value) override {
        switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole: {
                QString text = value.toString();
                if (text == text_) return;
                text_ = std::move(text);
                break;
            }
            case Qt::TextAlignmentRole: {
                const Qt::Alignment alignment(value.toInt());
                if (alignment == alignment_) return;
                alignment_ = alignment;
                break;
            }
            case Qt::BackgroundRole: {
                QBrush brush = value.value<QBrush>();
                if (brush == background_) return;
                background_ = std::move(brush);
                break;
            }
            case kExplicitAlignment:
                explicit_ = value.toBool();
                return;
            default:
                QTableWidgetItem::setData(role, value);
                return;
        }
        changed();
    }

    // The state of a new cell holding the text.
    void reset(const QString& text, Qt::Alignment alignment, bool explicitAlignment, const QBrush& background) {
        text_ = text;
        alignment_ = alignment;
        explicit_ = explicitAlignment;
        background_ = background;
        changed();
    }

    bool explicitAlignment() const { return explicit_; }

private:
    GridCell(const GridCell&) = default;

    // Tells the view, as Qt's own items do; a fill that keeps the view quiet
    // tells it once at its end.
    void changed() {
        QTableWidget* table = tableWidget();
        if (!table || table->model()->signalsBlocked()) return;
        const QModelIndex index = table->model()->index(row(), column());
        emit table->model()->dataChanged(index, index);
    }

    QString text_;
    QBrush background_;
    Qt::Alignment alignment_;
    bool explicit_ = false;
};

// The lists mark their pick by painting it; Qt's own mark of the current
// cell would look like a second pick. A cell cut short shows its whole text
// as its tip.
class NoFocusMarkDelegate : public CutTextTipDelegate {
public:
    using CutTextTipDelegate::CutTextTipDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        CutTextTipDelegate::initStyleOption(option, index);
        option->state &= ~(QStyle::State_HasFocus | QStyle::State_Selected | QStyle::State_MouseOver);
    }
};

QString rgb(const QColor& c) { return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue()); }

}  // namespace

ResultGrid::ResultGrid(QWidget* parent) : QWidget(parent), view_(new QTableWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);

    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The lists paint their own highlight; Qt's selection would hide it.
    view_->setSelectionMode(QAbstractItemView::NoSelection);
    view_->verticalHeader()->hide();
    view_->horizontalHeader()->setHighlightSections(false);
    view_->horizontalHeader()->setSectionsClickable(true);
    view_->horizontalHeader()->setStretchLastSection(false);
    view_->setWordWrap(false);
    view_->setItemDelegate(new NoFocusMarkDelegate(view_));

    QObject::connect(view_, &QTableWidget::cellClicked, this,
                     [this](int tableRow, int col) { clicked(tableRow + fixed_, col); });
    QObject::connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        if (fixed_ > 0) clicked(0, col);
    });

    setGridFont(listFont(9.75));
    applyColours();
    updateHeaderVisibility();
}

QTableWidgetItem* ResultGrid::cell(int row, int col) const {
    if (row < fixed_ || col < 0 || col >= cols()) return nullptr;
    return view_->item(row - fixed_, col);
}

QTableWidgetItem* ResultGrid::headerCell(int col) const {
    if (fixed_ == 0 || col < 0 || col >= cols()) return nullptr;
    return view_->horizontalHeaderItem(col);
}

void ResultGrid::ensureItems() {
    for (int c = 0; c < view_->columnCount(); ++c) {
        if (!view_->horizontalHeaderItem(c)) {
            // Without an item of its own the view would number the columns.
            auto* item = new QTableWidgetItem(QString());
            item->setTextAlignment(generalAlignment(QString()));
            view_->setHorizontalHeaderItem(c, item);
        }
        for (int r = 0; r < view_->rowCount(); ++r) {
            if (view_->item(r, c)) continue;
            view_->setItem(r, c, new GridCell(cellBrush_));
        }
    }
}

void ResultGrid::resetCell(int row, int col, const QString& text, std::optional<Qt::Alignment> alignment) {
    QTableWidgetItem* item = cell(row, col);
    if (!item || item->type() != QTableWidgetItem::UserType) return;
    if (alignment && !(*alignment & Qt::AlignVertical_Mask)) *alignment |= Qt::AlignVCenter;
    static_cast<GridCell*>(item)->reset(text, alignment ? *alignment : generalAlignment(text), alignment.has_value(),
                                        cellBrush_);
}

void ResultGrid::clearHeader() {
    for (int c = 0; c < view_->columnCount(); ++c) {
        if (auto* item = view_->horizontalHeaderItem(c)) {
            item->setText(QString());
            item->setData(kExplicitAlignment, false);
            item->setTextAlignment(generalAlignment(QString()));
        }
    }
}

void ResultGrid::updateHeaderVisibility() { view_->horizontalHeader()->setVisible(fixed_ > 0 && cols() > 0); }

void ResultGrid::setRows(int rows) {
    rows = std::max(0, rows);
    if (fixed_ > rows) {
        // The fixed row goes with the rows: its texts do not come back.
        clearHeader();
        fixed_ = rows;
    }
    rows_ = rows;
    view_->setRowCount(rows_ - fixed_);
    ensureItems();
    updateHeaderVisibility();
    currentRow_ = std::min(currentRow_, std::max(0, rows_ - 1));
}

int ResultGrid::cols() const { return view_->columnCount(); }

void ResultGrid::setCols(int cols) {
    view_->setColumnCount(std::max(0, cols));
    ensureItems();
    updateHeaderVisibility();
    currentCol_ = std::min(currentCol_, std::max(0, this->cols() - 1));
}

void ResultGrid::setFixedRows(int fixedRows) {
    fixedRows = std::clamp(fixedRows, 0, std::min(1, rows_));
    if (fixedRows == fixed_) return;
    if (fixedRows == 1) {
        // Data row 0 becomes the header row, texts and alignment with it.
        for (int c = 0; c < cols(); ++c) {
            QTableWidgetItem* from = view_->item(0, c);
            QTableWidgetItem* to = view_->horizontalHeaderItem(c);
            if (!from || !to) continue;
            to->setText(from->text());
            to->setData(kExplicitAlignment, from->data(kExplicitAlignment));
            to->setTextAlignment(Qt::Alignment(from->textAlignment()));
        }
        view_->removeRow(0);
    } else {
        view_->insertRow(0);
        for (int c = 0; c < cols(); ++c) {
            auto* item = new GridCell(cellBrush_);
            if (QTableWidgetItem* from = view_->horizontalHeaderItem(c)) {
                item->setText(from->text());
                item->setData(kExplicitAlignment, from->data(kExplicitAlignment));
                item->setTextAlignment(Qt::Alignment(from->textAlignment()));
            }
            view_->setItem(0, c, item);
        }
        clearHeader();
    }
    fixed_ = fixedRows;
    ensureItems();
    updateHeaderVisibility();
}

int ResultGrid::twipsToPixels(int twips) const { return static_cast<int>(std::lround(twips * logicalDpiX() / 1440.0)); }

void ResultGrid::setColumnWidthTwips(int col, int twips) {
    if (col < 0 || col >= cols()) return;
    // The lists set every width again at each fill; working the pixels out
    // and resizing a section costs more than the fill's cells, so a column
    // still as it was set is left alone.
    if (widths_.size() < static_cast<std::size_t>(cols())) widths_.resize(static_cast<std::size_t>(cols()));
    SetWidth& last = widths_[static_cast<std::size_t>(col)];
    if (last.pixels >= 0 && last.twips == twips && view_->columnWidth(col) == last.pixels) return;
    const int pixels = twips < 0 ? view_->horizontalHeader()->defaultSectionSize() : twipsToPixels(twips);
    view_->setColumnWidth(col, pixels);
    last = SetWidth{twips, view_->columnWidth(col)};
}

void ResultGrid::setCurrentCell(int row, int col) {
    currentRow_ = std::clamp(row, 0, std::max(0, rows_ - 1));
    currentCol_ = std::clamp(col, 0, std::max(0, cols() - 1));
}

void ResultGrid::setText(int row, int col, const QString& text) {
    if (row == 0 && fixed_ > 0) {
        if (QTableWidgetItem* item = headerCell(col)) setTextKeepingAlignment(item, text);
        return;
    }
    if (QTableWidgetItem* item = cell(row, col)) setTextKeepingAlignment(item, text);
}

QString ResultGrid::text(int row, int col) const {
    if (row == 0 && fixed_ > 0) {
        const QTableWidgetItem* item = headerCell(col);
        return item ? item->text() : QString();
    }
    const QTableWidgetItem* item = cell(row, col);
    return item ? item->text() : QString();
}

QStringList ResultGrid::rowTexts(int row) const {
    QStringList out;
    for (int c = 0; c < cols(); ++c) out << text(row, c);
    return out;
}

void ResultGrid::setCellAlignment(int row, int col, Qt::Alignment alignment) {
    QTableWidgetItem* item = (row == 0 && fixed_ > 0) ? headerCell(col) : cell(row, col);
    if (!item) return;
    if (!(alignment & Qt::AlignVertical_Mask)) alignment |= Qt::AlignVCenter;
    item->setData(kExplicitAlignment, true);
    item->setTextAlignment(alignment);
}

Qt::Alignment ResultGrid::cellAlignment(int row, int col) const {
    const QTableWidgetItem* item = (row == 0 && fixed_ > 0) ? headerCell(col) : cell(row, col);
    return item ? Qt::Alignment(item->textAlignment()) : Qt::Alignment();
}

void ResultGrid::fillBackground(int row, int col, int toRow, int toCol, const QColor& colour) {
    for (int r = std::min(row, toRow); r <= std::max(row, toRow); ++r)
        for (int c = std::min(col, toCol); c <= std::max(col, toCol); ++c)
            if (QTableWidgetItem* item = cell(r, c)) item->setBackground(colour);
}

QColor ResultGrid::cellBackground(int row, int col) const {
    if (row == 0 && fixed_ > 0) return headerColour_;
    const QTableWidgetItem* item = cell(row, col);
    return item ? item->background().color() : emptyAreaColour_;
}

void ResultGrid::setCellColour(const QColor& colour) {
    cellColour_ = colour;
    cellBrush_ = QBrush(colour);
}

void ResultGrid::setHeaderColour(const QColor& colour) {
    headerColour_ = colour;
    applyColours();
}

void ResultGrid::setGridLineColour(const QColor& colour) {
    gridLineColour_ = colour;
    applyColours();
}

void ResultGrid::setEmptyAreaColour(const QColor& colour) {
    emptyAreaColour_ = colour;
    applyColours();
}

void ResultGrid::applyColours() {
    // One style sheet for all of them: the grid lines and the header's
    // background can only be set this way, and a palette beside a style
    // sheet is not reliably honoured.
    view_->setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; background-color: %2; }"
                                        "QHeaderView { background-color: %2; }"
                                        "QHeaderView::section { background-color: %3; border: none;"
                                        " border-right: 1px solid %1; border-bottom: 1px solid %1;"
                                        " padding: 0px 2px; }")
                             .arg(rgb(gridLineColour_), rgb(emptyAreaColour_), rgb(headerColour_)));
}

void ResultGrid::setGridFont(const QFont& font) {
    view_->setFont(font);
    view_->horizontalHeader()->setFont(font);
    const int height = QFontMetrics(font).height() + 6;
    view_->verticalHeader()->setDefaultSectionSize(height);
    view_->verticalHeader()->setMinimumSectionSize(height);
}

QFont ResultGrid::gridFont() const { return view_->font(); }

void ResultGrid::fitToColumns(int visibleRows) {
    int width = 2 * view_->frameWidth() + view_->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < view_->columnCount(); ++c) width += view_->columnWidth(c);
    const int height = 2 * view_->frameWidth() + view_->horizontalHeader()->sizeHint().height() +
                       visibleRows * view_->verticalHeader()->defaultSectionSize();
    setFixedSize(width, height);
}

QFont ResultGrid::listFont(double pointSize) {
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("Noto Sans CJK JP")});
    font.setPointSizeF(pointSize);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

void ResultGrid::onClicked(std::function<void(int, int)> handler) { clickHandlers_.push_back(std::move(handler)); }

void ResultGrid::clicked(int row, int col) {
    currentRow_ = row;
    currentCol_ = col;
    // A handler may refill the grid; the list of handlers stays as it is.
    const auto handlers = clickHandlers_;
    for (const auto& handler : handlers) handler(row, col);
}

}  // namespace widgets
