#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// The one exception of the data layer. Its text is plain Japanese meant for
// the office user; the screen base class shows it at its event boundary.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message);
    const QString& message() const { return message_; }

private:
    QString message_;
};

}  // namespace db
