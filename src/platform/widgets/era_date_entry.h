#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;

namespace widgets {

// The controls of one date entered as a Japanese era date: era name, era
// year, month and day, each a combo box into which a value can be typed or
// picked from its list, and the locked box that shows the Western date the
// last check made of them. The group knows nothing of where its lists come
// from; the screen fills them and names the controls.
class EraDateEntry : public QWidget {
public:
    explicit EraDateEntry(QWidget* parent = nullptr);

    // The screen's names of the five controls (objectName).
    void setObjectNames(const QString& era, const QString& year, const QString& month, const QString& day,
                        const QString& western);

    QComboBox* const Era;
    QComboBox* const Year;
    QComboBox* const Month;
    QComboBox* const Day;
    QLineEdit* const WesternDate;

    // The four combo boxes in entry order, for a screen's tab chain.
    QList<QWidget*> combos() const;
};

// The look of an era date on the entry screens: each box as wide as its
// values in the entry's font (the era name four full-width characters, the
// numbers three digits, the Western date ten), the Western box grey and
// passed over by Tab, with the caption "西暦" before it.
void styleEntryDate(EraDateEntry& entry);

// Makes a combo box one the user may type any text into: it never completes
// or rewrites what is typed and never adds a typed text to its list.
void makeTypable(QComboBox* combo);

// Shows a text in a typable combo box exactly, whether or not its list holds
// it, without sending the signals of a user's choice.
void showText(QComboBox* combo, const QString& text);

// Shows the four parts of an era date exactly as given, and the Western box
// the text given.
void showEraParts(EraDateEntry& entry, const QString& era, const QString& year, const QString& month,
                  const QString& day, const QString& western);

// Empties the four parts and the Western box.
void clearEraDate(EraDateEntry& entry);

// Copies one entry into another as text, the Western box with the four
// parts; no date arithmetic.
void copyEraDate(const EraDateEntry& from, EraDateEntry& to);

// Adds items to, or replaces the items of, a combo box while what it shows
// stays exactly what the user typed or picked.
void addItemsKeepingText(QComboBox* combo, const QStringList& items);
void setItemsKeepingText(QComboBox* combo, const QStringList& items);

// Runs `fill` when the user presses on or keys into a combo box or a list
// box whose list is empty: a list that could not be read when its screen
// opened (the file locked or away) is read again once the user turns to it.
// The combo box then opens on the rows read; the list box only shows them,
// and the next press or key picks.
void fillWhenOpenedEmpty(QComboBox* combo, std::function<void()> fill);
void fillWhenOpenedEmpty(QListWidget* list, std::function<void()> fill);

}  // namespace widgets
