/*
 * Shows message boxes or, while activeDouble is set, passes the messages to record() instead. The
 * constructor of MessageDouble sets that pointer and its destructor clears it. record() notes the
 * messages in order and takes the answers to questions from the front of the script.
 */
#include "messages.h"

#include <QApplication>
#include <QMessageBox>

namespace messages {

namespace {
MessageDouble* activeDouble = nullptr;

QWidget* dialogParent() {
    QWidget* w = QApplication::activeModalWidget();
    return w ? w : QApplication::activeWindow();
}
}  // namespace

// Call only while activeDouble is set. Only a YesNo uses up an answer: with true and false
// scripted, an exclamation takes none, the next question gets true and the one after it false.
bool record(Kind kind, const QString& title, const QString& text) {
    MessageDouble& d = *activeDouble;
    d.shown_.push_back({kind, title, text});
    if (kind != Kind::YesNo) return true;
    if (d.answers_.empty()) {
        ++d.unexpected_;
        return false;
    }
    const bool yes = d.answers_.front();
    d.answers_.pop_front();
    return yes;
}

MessageDouble::MessageDouble() { activeDouble = this; }
MessageDouble::~MessageDouble() {
    // A double replaced by a later one leaves the pointer alone, so the later one stays in force.
    if (activeDouble == this) activeDouble = nullptr;
}

std::vector<QString> MessageDouble::texts() const {
    std::vector<QString> out;
    for (const Shown& s : shown_) out.push_back(s.text);
    return out;
}

void exclamation(const QString& title, const QString& text) {
    if (activeDouble) {
        record(Kind::Exclamation, title, text);
        return;
    }
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, dialogParent());
    box.exec();
}

void plain(const QString& title, const QString& text) {
    if (activeDouble) {
        record(Kind::Plain, title, text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, dialogParent());
    box.exec();
}

bool askYesNo(const QString& title, const QString& text) {
    if (activeDouble) return record(Kind::YesNo, title, text);
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, dialogParent());
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace messages
