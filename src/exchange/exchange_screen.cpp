/*
 * Gives the import and export screens their common buttons, layout, message box and file handling.
 * An import runs in a fixed order: the option failure is shown or the question asked, the input is
 * read, the error file is created, and only then is the database opened and the run called. File
 * errors raised during a run end as a message on the screen, while other exceptions pass through.
 */
#include "exchange_screen.h"

#include <database/database.h>
#include <messages/messages.h>

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

const QString ExchangeScreen::kNoOutputFile = QStringLiteral("出力ファイルを指定して下さい。");
const QString ExchangeScreen::kNoInputFile = QStringLiteral("入力ファイルを指定して下さい。");

ExchangeScreen::ExchangeScreen(const QString& name, const QString& caption) : Screen(name, caption) {
    setMessageTitle(caption);
    確定 = new QPushButton(QStringLiteral("実行"), this);
    確定->setObjectName(QStringLiteral("確定"));
    終了 = makeCloseButton();
    確定->setMinimumSize(100, 34);
    終了->setMinimumSize(100, 34);
}

void ExchangeScreen::buildLayout(const QList<FileChooserPanel*>& panels, QWidget* options) {
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    for (FileChooserPanel* panel : panels) left->addWidget(panel);
    outer->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    if (options) right->addWidget(options);
    // The stretch takes up the spare height, keeping the two buttons at the bottom and the options
    // at the top.
    right->addStretch();
    right->addWidget(確定);
    right->addWidget(終了);
    outer->addLayout(right);
}

QCheckBox* ExchangeScreen::makeOption(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromUtf8(name));
    return box;
}

void ExchangeScreen::say(const QString& text) const { messages::plain(messageTitle(), text); }

bool ExchangeScreen::unfitOutput(const FileChooserPanel& output, const FileChooserPanel* input) {
    if (output.fileName().isEmpty()) return true;
    // Creating the output anew would empty the file it is to read, or the
    // database file itself, under whatever name it is given; a name that
    // cannot be told apart from them is not written either.
    const QString out = output.filePath();
    if (files::compareFiles(out, db::Database::filePath()) != files::FileIdentity::Different) return true;
    // An export passes no input panel. An input name left empty is not compared, so it does not
    // make the output unfit.
    return input && !input->fileName().isEmpty() &&
           files::compareFiles(out, input->filePath()) != files::FileIdentity::Different;
}

void ExchangeScreen::reportingFileErrors(const std::function<void()>& body) {
    try {
        body();
    } catch (const files::FileError& e) {
        say(e.message());
    }
}

ImportScreen::ImportScreen(const QString& name, const QString& caption) : ExchangeScreen(name, caption) {
    input = new FileChooserPanel(FileChooserPanel::Side::Input, caption, false, false, this);
    output = new FileChooserPanel(FileChooserPanel::Side::Output, caption, true, false, this);
}

std::unique_ptr<ImportScreen::OpenedFiles> ImportScreen::openFiles() {
    auto opened = std::make_unique<OpenedFiles>();
    // The input is read whole before the error file is created, so an input that cannot be opened
    // leaves an existing file at the output path untouched.
    const std::optional<QByteArray> bytes = files::readWholeFile(input->filePath());
    if (!bytes) {
        say(QStringLiteral("入力ファイル「%1」を開けません。ファイル名とフォルダを確認して下さい。")
                .arg(QDir::toNativeSeparators(input->filePath())));
        return nullptr;
    }
    opened->input = *bytes;
    if (!opened->errors.create(output->filePath())) {
        say(QStringLiteral("出力ファイル「%1」を作成できません。ファイル名とフォルダを確認して下さい。")
                .arg(QDir::toNativeSeparators(output->filePath())));
        return nullptr;
    }
    return opened;
}

// Neither this method nor openFiles calls unfitOutput; a caller that wants that check must make it
// first and pass its message as optionFailure.
void ImportScreen::runImport(const QString& optionFailure, const QString& question, const ImportRun& run) {
    if (!optionFailure.isEmpty()) {
        say(optionFailure);
        return;
    }
    if (!question.isEmpty() && !ask(question)) return;
    // Held outside the reporting body, so the error file object outlives both the run and the
    // database connection.
    const std::unique_ptr<OpenedFiles> opened = openFiles();
    if (!opened) return;
    reportingFileErrors([&] {
        db::Database db;
        say(run(db, opened->input, opened->errors));
    });
}
