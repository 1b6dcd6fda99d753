#pragma once

#include <database/database.h>
#include <files/text_files.h>
#include <screens/screen.h>

#include <QByteArray>
#include <QPushButton>
#include <QString>
#include <functional>
#include <optional>

#include "file_chooser_panel.h"

class QBoxLayout;
class QCheckBox;
class QPushButton;

// What the four exchange screens share: their file panels, the 確定 (実行)
// and 終了 buttons, message boxes without icon under the screen's title,
// and the checks of the file names.
class ExchangeScreen : public screens::Screen {
public:
    ExchangeScreen(const QString& name, const QString& caption);

    QPushButton* 確定;
    QPushButton* 終了;

protected:
    // Lays out the panels on the left and the options above the buttons on
    // the right.
    void buildLayout(const QList<FileChooserPanel*>& panels, QWidget* options);
    QCheckBox* makeOption(QWidget* parent, const char* name, const char* caption);

    // A box without icon under the screen's title.
    void say(const QString& text) const;

    // True when the output panel names no file, or the input file or the
    // database file under any of their names (compared by device and inode),
    // or a name that cannot be told apart from them: a file the run must not
    // create anew.
    static bool unfitOutput(const FileChooserPanel& output, const FileChooserPanel* input);

    // Runs the body; a file that could not be written is reported in a box
    // of the screen (the run's transaction has rolled back).
    void reportingFileErrors(const std::function<void()>& body);

    static const QString kNoOutputFile;
    static const QString kNoInputFile;
};

// The two imports: an input panel, an output (error-file) panel and the
// reading of the input and creation of the error file.
class ImportScreen : public ExchangeScreen {
public:
    ImportScreen(const QString& name, const QString& caption);

    FileChooserPanel* input;
    FileChooserPanel* output;

protected:
    struct OpenedFiles {
        QByteArray input;
        files::Cp932RecordFile errors;
    };
    // Reads the input file and creates the error file anew; a file that
    // cannot be opened is reported and nothing is returned.
    std::unique_ptr<OpenedFiles> openFiles();

    // One import as both screens run it: a failed option check is shown and
    // nothing happens; a question, when there is one, must be answered Yes;
    // then the files are opened and the run's result text is shown.
    using ImportRun = std::function<QString(db::Database&, const QByteArray& input, files::Cp932RecordFile& errors)>;
    void runImport(const QString& optionFailure, const QString& question, const ImportRun& run);
};
