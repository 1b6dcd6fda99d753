#pragma once

#include <gtest/gtest.h>
#include <messages/messages.h>

#include <QString>
#include <QTemporaryDir>
#include <memory>

// Each test runs in its own temporary folder, made current, holding a fresh
// "Vesmora.mdb" prepared from db/schema.sql, with the message double
// installed so that no dialog ever blocks.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString dbPath() const;
    QString dir() const { return dir_->path(); }

    // Runs SQL on the file directly, for fixtures and for reading results.
    void sql(const QString& statement);
    QVariant scalar(const QString& query);
    QStringList column(const QString& query);

    messages::MessageDouble messages_;

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString previousDir_;
};

class QLineEdit;

// Types into a box as the user does: half-width characters as keys,
// Japanese through the input method, which commits the converted text.
void typeInto(QLineEdit* edit, const QString& text);

// Closes every open screen and forgets the registered factories and hook.
void resetScreens();
