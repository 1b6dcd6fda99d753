#pragma once

#include <QString>
#include <deque>
#include <vector>

namespace messages {

// The kinds of message box the program shows.
enum class Kind {
    Exclamation,  // exclamation icon and OK: errors and results
    Plain,        // OK without icon: the exchange screens
    YesNo,        // a question with Yes and No, without icon
};

void exclamation(const QString& title, const QString& text);
void plain(const QString& title, const QString& text);
// True when the user answers Yes.
bool askYesNo(const QString& title, const QString& text);

struct Shown {
    Kind kind;
    QString title;
    QString text;
};

// Test double: while one exists, no dialog is shown; every message is
// recorded and questions are answered from a script. A question asked when
// the script is empty is answered No and counted as unexpected, so a test
// never blocks on a dialog.
class MessageDouble {
public:
    MessageDouble();
    ~MessageDouble();
    MessageDouble(const MessageDouble&) = delete;
    MessageDouble& operator=(const MessageDouble&) = delete;

    void answer(bool yes) { answers_.push_back(yes); }
    void answers(std::initializer_list<bool> list) { answers_.insert(answers_.end(), list); }

    const std::vector<Shown>& shown() const { return shown_; }
    // Texts only, in order: the usual thing a test compares.
    std::vector<QString> texts() const;
    int unexpectedQuestions() const { return unexpected_; }
    int pendingAnswers() const { return static_cast<int>(answers_.size()); }
    void clear() { shown_.clear(); }

private:
    friend bool record(Kind, const QString&, const QString&);
    std::vector<Shown> shown_;
    std::deque<bool> answers_;
    int unexpected_ = 0;
};

}  // namespace messages
