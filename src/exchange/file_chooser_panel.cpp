/*
 * Lets the user browse drives and folders and settle on a file name, which the owning screen reads
 * back as a full path. Choosing a drive leads to choosing a folder, and that to showFolder, which
 * sets the current folder and refills both lists. The current folder, the known drives and the
 * last folder of each drive are the state these steps share. Picking a file only fills the name
 * box; nothing is opened here.
 */
#include "file_chooser_panel.h"

#include <database/database.h>
#include <files/file_lists.h>
#include <messages/messages.h>
#include <widgets/field_style.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStyle>

FileNameBox::FileNameBox(QWidget* parent) : QLineEdit(parent) {
    setInputMethodHints(Qt::ImhLatinOnly);
    // Typing never makes a name longer than 10 characters or than the
    // picked one, which goes in whole however long it is.
    field_style::limitTyping(this, kTypedLimit);
}

void FileNameBox::setPickedName(const QString& name) { setText(name); }

namespace {

const QString kInvalidDrive = QStringLiteral("無効なdriveを指定しています");
constexpr int kPathRole = Qt::UserRole;

}  // namespace

FileChooserPanel::FileChooserPanel(Side side, QString messageTitle, bool errorFile, bool csvAfterFolderChange,
                                   QWidget* parent)
    : QGroupBox(parent), title_(std::move(messageTitle)), csvAfterFolderChange_(csvAfterFolderChange) {
    const bool in = side == Side::Input;
    const QString prefix = in ? QStringLiteral("IN") : QStringLiteral("OUT");
    setTitle(in ? QStringLiteral("CSV入力ファイル") : QStringLiteral("CSV出力ファイル"));
    setObjectName(prefix + QStringLiteral("Frame"));
    drive_ = new QComboBox(this);
    drive_->setObjectName(prefix + QStringLiteral("Drive"));
    dir_ = new QListWidget(this);
    dir_->setObjectName(prefix + QStringLiteral("Dir"));
    file_ = new QListWidget(this);
    file_->setObjectName(prefix + QStringLiteral("File"));
    name_ = new FileNameBox(this);
    name_->setObjectName(in ? QStringLiteral("入力File") : QStringLiteral("出力File"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(in ? QStringLiteral("入力ファイル名") : QStringLiteral("出力ファイル名"), this), 0, 0);
    layout->addWidget(name_, 0, 1);
    auto* hint = new QLabel(in ? QStringLiteral("入力ファイル名を指定又は入力して下さい")
                               : QStringLiteral("出力ファイル名を指定又は入力して下さい"),
                            this);
    layout->addWidget(hint, 0, 2);
    // The error hint takes a row of its own and moves the lists down. Without it the drives are in
    // row 1 and the folders in row 2, with the files spanning both; with it they use rows 2 and 3.
    int row = 1;
    if (errorFile) layout->addWidget(new QLabel(QStringLiteral("エラー内容を出力します"), this), row++, 0, 1, 3);
    layout->addWidget(drive_, row, 0, 1, 2);
    layout->addWidget(dir_, row + 1, 0, 1, 2);
    layout->addWidget(file_, row, 2, 2, 1);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(2, 1);
    name_->setMinimumWidth(
        name_->fontMetrics().horizontalAdvance(QString(FileNameBox::kTypedLimit + 4, QLatin1Char('W'))));
    dir_->setMinimumSize(220, 160);
    file_->setMinimumSize(200, 160);

    // Qt emits activated for a user's choice only, so setting the index from code does not come
    // back here.
    connect(drive_, &QComboBox::activated, this, [this](int index) { chooseDrive(drive_->itemText(index)); });
    // The path is copied out of the item first, because showFolder clears the list and so deletes
    // the item that was opened.
    connect(dir_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { chooseFolder(item->data(kPathRole).toString()); });
    auto pick = [this](QListWidgetItem* item) {
        if (item) name_->setPickedName(item->text());
    };
    connect(file_, &QListWidget::itemClicked, this, pick);
    connect(file_, &QListWidget::itemActivated, this, pick);

    // Every panel starts in the folder that was current when the program
    // started; choosing folders never changes it.
    fillDrives();
    showFolder(db::Database::directory());
}

QString FileChooserPanel::fileName() const { return name_->text(); }

QString FileChooserPanel::filePath() const {
    const QString name = fileName();
    // A relative name such as "sub/a.csv" is resolved against the process's current directory, not
    // against the folder shown in the panel.
    if (name.contains(QLatin1Char('/'))) return QFileInfo(name).absoluteFilePath();
    return QDir(folder_).absoluteFilePath(name);
}

void FileChooserPanel::fillDrives() {
    drives_ = files::drives();
    const QSignalBlocker block(drive_);
    drive_->clear();
    drive_->addItems(drives_);
}

void FileChooserPanel::selectDriveOf(const QString& folder) {
    const QSignalBlocker block(drive_);
    const QString drive = files::driveOf(folder, drives_);
    int index = drive_->findText(drive);
    // A drive not yet in the list is added, so the box can show where the folder lies.
    if (index < 0) {
        drive_->addItem(drive);
        index = drive_->count() - 1;
    }
    drive_->setCurrentIndex(index);
}

void FileChooserPanel::chooseDrive(const QString& drive) {
    if (!files::canList(drive)) {
        messages::plain(title_, kInvalidDrive);
        // The box already shows the refused drive, so it is set back to the one of the folder
        // still on display.
        selectDriveOf(folder_);
        return;
    }
    // A remembered folder may have gone or become unreadable since; the drive's top folder is
    // opened then.
    const QString last = lastFolderOnDrive_.value(drive);
    chooseFolder(!last.isEmpty() && files::canList(last) ? last : drive);
}

void FileChooserPanel::chooseFolder(const QString& folder) {
    // The constructor calls showFolder directly, so the first listing still uses "*". Changing the
    // drive comes through here as well and switches the filter too.
    if (csvAfterFolderChange_) pattern_ = QStringLiteral("*.csv");
    showFolder(folder);
}

// The folder list shows the way from the drive down to the folder, then the
// folder's sub-folders; the file list the folder's files.
void FileChooserPanel::showFolder(const QString& folder) {
    // Made absolute and free of ".." parts, since the walk upwards below compares paths as text
    // with the drive.
    folder_ = QDir::cleanPath(QDir(folder).absolutePath());
    const QString drive = files::driveOf(folder_, drives_);
    lastFolderOnDrive_.insert(drive, folder_);
    selectDriveOf(folder_);

    dir_->clear();
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    QStringList way;
    // Climbs from the folder to its drive, putting each step in front. For "/media/usb/data" on
    // the drive "/media/usb" the list becomes "/media/usb", "/media/usb/data". The other two
    // conditions end the loop at a root when the drive is never met.
    for (QString p = folder_;; p = QFileInfo(p).path()) {
        way.prepend(p);
        if (p == drive || p == QStringLiteral("/") || QFileInfo(p).path() == p) break;
    }
    int depth = 0;
    QListWidgetItem* current = nullptr;
    for (const QString& p : way) {
        const QString name = depth == 0 ? p : QFileInfo(p).fileName();
        auto* item = new QListWidgetItem(open, QString(depth * 2, QLatin1Char(' ')) + name, dir_);
        // The visible text is indented and holds just the last part of the path, so the full path
        // is kept with the item for opening it.
        item->setData(kPathRole, p);
        current = item;
        ++depth;
    }
    // The depth now equals the number of steps shown, which puts the sub-folders one level, two
    // spaces, further in than the current folder.
    for (const QString& sub : files::subfolders(folder_)) {
        auto* item = new QListWidgetItem(closed, QString(depth * 2, QLatin1Char(' ')) + sub, dir_);
        item->setData(kPathRole, QDir(folder_).absoluteFilePath(sub));
    }
    dir_->setCurrentItem(current);

    file_->clear();
    file_->addItems(files::filesIn(folder_, pattern_));
}
