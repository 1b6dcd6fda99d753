#pragma once

#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QString>

class QComboBox;
class QListWidget;
class QListWidgetItem;

// The name box of a panel: at most 10 typed characters, but a picked file
// name goes in whole, however long, and can still be shortened.
class FileNameBox : public QLineEdit {
public:
    explicit FileNameBox(QWidget* parent);
    static constexpr int kTypedLimit = 10;
    void setPickedName(const QString& name);
};

// FileChooserPanel: a drive list, a folder list and a file list to browse,
// and a name box that receives the picked file name or a typed one. The
// drives are the mounted file systems; a folder is chosen by opening it in
// the folder list (double click or Enter), a file by clicking it.
class FileChooserPanel : public QGroupBox {
public:
    enum class Side { Input, Output };
    // errorFile: the output panel of an import, whose file receives the
    // rejected records. csvAfterFolderChange: the file list shows only
    // "*.csv" once a folder has been chosen (the household export).
    FileChooserPanel(Side side, QString messageTitle, bool errorFile, bool csvAfterFolderChange, QWidget* parent);

    // The folder the folder list shows.
    const QString& folder() const { return folder_; }
    QString fileName() const;
    // A bare name names a file in the panel's folder; a name with a folder
    // in it is taken as it is.
    QString filePath() const;

    // The panel's event handlers, as the lists call them.
    void chooseDrive(const QString& drive);
    void chooseFolder(const QString& folder);

    QComboBox* driveList() const { return drive_; }
    QListWidget* folderList() const { return dir_; }
    QListWidget* fileList() const { return file_; }
    FileNameBox* nameBox() const { return name_; }

private:
    void fillDrives();
    void showFolder(const QString& folder);
    void selectDriveOf(const QString& folder);

    QString title_;
    bool csvAfterFolderChange_;
    QString pattern_ = QStringLiteral("*");
    QString folder_;
    QStringList drives_;
    // The folder last shown on each drive: a drive chosen again opens there.
    QHash<QString, QString> lastFolderOnDrive_;
    QComboBox* drive_;
    QListWidget* dir_;
    QListWidget* file_;
    FileNameBox* name_;
};
