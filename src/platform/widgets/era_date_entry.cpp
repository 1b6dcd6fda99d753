#include "era_date_entry.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

#include "field_style.h"

namespace widgets {

namespace {

QComboBox* typableCombo(QWidget* parent, bool digits) {
    auto* combo = new QComboBox(parent);
    makeTypable(combo);
    // Year, month and day take half-width digits; the era name is typed with
    // the platform's Japanese input.
    if (digits) combo->lineEdit()->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhLatinOnly);
    return combo;
}

void restoreText(QComboBox* combo, const QString& text) {
    if (combo->isEditable()) {
        // Clearing the index also clears the edit text, so the text has to be set afterwards.
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
    } else {
        // A fixed list can show only its own items; if the old text is not among them, findText
        // gives -1 and nothing stays selected.
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
}

}  // namespace

void makeTypable(QComboBox* combo) {
    combo->setEditable(true);
    field_style::limitTyping(combo->lineEdit(), 0);
    // The default completer of an editable combo box completes a typed "平"
    // to "平成" or a typed "1" to "10" while the user types.
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
}

// Needs an editable box, since setEditText does nothing on others. The index becomes -1 even if
// the text is in the list, so read the text, not the index.
void showText(QComboBox* combo, const QString& text) {
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

void showEraParts(EraDateEntry& entry, const QString& era, const QString& year, const QString& month,
                  const QString& day, const QString& western) {
    showText(entry.Era, era);
    showText(entry.Year, year);
    showText(entry.Month, month);
    showText(entry.Day, day);
    // Unlike the four combo boxes, this box is not blocked, so its textChanged signal goes out.
    entry.WesternDate->setText(western);
}

void clearEraDate(EraDateEntry& entry) { showEraParts(entry, {}, {}, {}, {}, {}); }

void copyEraDate(const EraDateEntry& from, EraDateEntry& to) {
    // Only the texts are copied; the item lists of the target stay as they are.
    showEraParts(to, from.Era->currentText(), from.Year->currentText(), from.Month->currentText(),
                 from.Day->currentText(), from.WesternDate->text());
}

void addItemsKeepingText(QComboBox* combo, const QStringList& items) {
    const QSignalBlocker blocker(combo);
    // Taken before the items are added, because Qt selects the first item when an empty box
    // receives some.
    const QString text = combo->currentText();
    combo->addItems(items);
    restoreText(combo, text);
}

void setItemsKeepingText(QComboBox* combo, const QStringList& items) {
    const QSignalBlocker blocker(combo);
    const QString text = combo->currentText();
    // clear() empties the typed text along with the list, so the copy above is the only one left.
    combo->clear();
    combo->addItems(items);
    restoreText(combo, text);
}

namespace {

// Fills a list when the user presses on or keys into it while it is empty.
// A combo box's press or key goes on and opens the list just read. A list
// box's press or key is spent on the fill, so that no row the user has not
// yet seen is picked by it; Tab and Backtab still move the focus on.
class FillWhenEmpty : public QObject {
public:
    FillWhenEmpty(QObject* parent, std::function<bool()> empty, std::function<void()> fill, bool spendsEvent)
        : QObject(parent), empty_(std::move(empty)), fill_(std::move(fill)), spendsEvent_(spendsEvent) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const bool opening = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress;
        if (!opening || !empty_()) return false;
        fill_();
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return false;
        }
        return spendsEvent_;
    }

private:
    std::function<bool()> empty_;
    std::function<void()> fill_;
    bool spendsEvent_;
};

}  // namespace

void fillWhenOpenedEmpty(QComboBox* combo, std::function<void()> fill) {
    auto* filter = new FillWhenEmpty(
        combo, [combo] { return combo->count() == 0; }, std::move(fill), false);
    combo->installEventFilter(filter);
    // A typable box takes its keys and clicks in its line edit.
    if (QLineEdit* edit = combo->lineEdit()) edit->installEventFilter(filter);
}

void fillWhenOpenedEmpty(QListWidget* list, std::function<void()> fill) {
    auto* filter = new FillWhenEmpty(
        list, [list] { return list->count() == 0; }, std::move(fill), true);
    // Keys come to the list, clicks to its viewport.
    list->installEventFilter(filter);
    list->viewport()->installEventFilter(filter);
}

EraDateEntry::EraDateEntry(QWidget* parent)
    : QWidget(parent),
      Era(typableCombo(this, false)),
      Year(typableCombo(this, true)),
      Month(typableCombo(this, true)),
      Day(typableCombo(this, true)),
      WesternDate(new QLineEdit(this)) {
    // The Western box shows what the check made of the four parts; the user
    // never types into it.
    WesternDate->setReadOnly(true);
    field_style::limitTyping(WesternDate, 10);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(Era);
    row->addWidget(Year);
    row->addWidget(new QLabel(QStringLiteral("年"), this));
    row->addWidget(Month);
    row->addWidget(new QLabel(QStringLiteral("月"), this));
    row->addWidget(Day);
    row->addWidget(new QLabel(QStringLiteral("日"), this));
    row->addWidget(WesternDate);
    setTabOrder(Era, Year);
    setTabOrder(Year, Month);
    setTabOrder(Month, Day);
}

void EraDateEntry::setObjectNames(const QString& era, const QString& year, const QString& month, const QString& day,
                                  const QString& western) {
    Era->setObjectName(era);
    Year->setObjectName(year);
    Month->setObjectName(month);
    Day->setObjectName(day);
    WesternDate->setObjectName(western);
}

// Each call adds another label to the row, so an entry is to be styled once.
void styleEntryDate(EraDateEntry& entry) {
    entry.Era->setFixedWidth(field_style::textWidth(&entry, 4, true) + 24);
    for (QComboBox* number : {entry.Year, entry.Month, entry.Day})
        number->setFixedWidth(field_style::textWidth(&entry, 3, false) + 24);
    QLineEdit* western = entry.WesternDate;
    field_style::setBackground(western, field_style::kDisplayBox);
    // Keeps the display box out of the tab order and away from clicks.
    western->setFocusPolicy(Qt::NoFocus);
    western->setFixedWidth(field_style::textWidth(&entry, 10, false));
    // Inserting at the Western box's own index pushes that box one place to the right, so the
    // label lands directly before it.
    if (auto* row = qobject_cast<QHBoxLayout*>(entry.layout()))
        row->insertWidget(row->indexOf(western), new QLabel(QStringLiteral("西暦"), &entry));
}

// The parts the user types, in tab order; the Western box is left out.
QList<QWidget*> EraDateEntry::combos() const { return {Era, Year, Month, Day}; }

}  // namespace widgets
