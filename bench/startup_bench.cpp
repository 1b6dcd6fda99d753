// The program's start to its menu against a Qt window of one button, and
// against the menu's own widgets made of plain Qt.
//
// Each side is a process of its own, started from this program: one starts
// as the program does (the Japanese translation, the screens registered, the
// menu opened on a fresh "Vesmora.mdb"), one shows a window with one button,
// one shows the menu's frames and buttons built with Qt alone; each shows
// its window, lets Qt paint it, reports its resident memory and ends. The
// three are started in turn, 15 times each, and the run ends with
//
//   RATIO startup-to-menu 1 <program/one-button window>   (median of the rounds' ratios of the wall time)
//   RATIO startup-to-menu-vs-same-widgets 1 <program/the menu's widgets in plain Qt>
//   RATIO menu-memory-MiB 1 <program - one-button window>  (medians of the resident memory)
#include <database/database.h>
#include <exchange_screens.h>
#include <graves_screens.h>
#include <households_screens.h>
#include <memorial_screens.h>
#include <menu.h>
#include <new_database.h>
#include <screens/japanese.h>
#include <screens/screen_registry.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The window painted, then the resident memory in kB on standard output.
int reportShown() {
    QApplication::processEvents();
    QApplication::processEvents();
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) std::printf("%s\n", line.mid(6).trimmed().constData());
    std::fflush(stdout);
    return 0;
}

int startAsTheProgram(int argc, char** argv, const QString& folder) {
    QApplication app(argc, argv);
    installJapaneseTranslation();
    db::Database::setDirectory(folder);
    registerFoundationScreens();
    registerHouseholdScreens();
    registerMemorialScreens();
    registerGraveScreens();
    registerExchangeScreens();
    if (!screens::ScreenRegistry::instance().open(QStringLiteral("メニュー"))) return 1;
    return reportShown();
}

// The menu's window made of plain Qt widgets: its frames, buttons,
// captions, sizes and layouts, without the program's screens, registry,
// translation or handlers. What the program's start costs beyond this is
// the program's own; what this costs beyond one button is Qt's for the
// menu's widgets and their Japanese captions.
int startSameWidgets(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("メニュー"));
    auto* outer = new QVBoxLayout(&window);
    auto* row = new QHBoxLayout;
    outer->addLayout(row);
    for (const メニュー::FrameEntries& frame : メニュー::layout()) {
        auto* box = new QGroupBox(QString::fromUtf8(frame.caption), &window);
        auto* column = new QVBoxLayout(box);
        for (const メニュー::Entry& entry : frame.buttons) {
            auto* button = new QPushButton(QString::fromUtf8(entry.caption), box);
            button->setMinimumSize(130, 36);
            column->addWidget(button);
        }
        column->addStretch();
        row->addWidget(box, 0, Qt::AlignTop);
    }
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    auto* close = new QPushButton(QStringLiteral("終了"), &window);
    close->setMinimumSize(130, 36);
    closeRow->addWidget(close);
    closeRow->addStretch();
    outer->addLayout(closeRow);
    window.show();
    return reportShown();
}

int startOneButton(int argc, char** argv) {
    QApplication app(argc, argv);
    // In the program's language, as every window of it is.
    QPushButton button(QStringLiteral("終了"));
    button.show();
    return reportShown();
}

struct Run {
    double seconds = 0;
    double kib = 0;
};

Run runChild(const QStringList& arguments) {
    QProcess child;
    const auto start = std::chrono::steady_clock::now();
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(60000) || child.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(arguments.join(' ')));
        std::exit(1);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const QByteArray out = child.readAllStandardOutput().trimmed();  // "<n> kB"
    return {seconds, out.split(' ').value(0).toDouble()};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::string(argv[1]) == "--menu")
        return startAsTheProgram(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc == 2 && std::string(argv[1]) == "--one-button") return startOneButton(argc, argv);
    if (argc == 2 && std::string(argv[1]) == "--same-widgets") return startSameWidgets(argc, argv);

    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString error = createDatabaseFile(QDir(dir.path()).absoluteFilePath(QStringLiteral("Vesmora.mdb")));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QStringList menu{QStringLiteral("--menu"), dir.path()};
    const QStringList button{QStringLiteral("--one-button")};
    const QStringList same{QStringLiteral("--same-widgets")};
    // Once each before timing, so that all find the libraries in the cache.
    runChild(menu);
    runChild(button);
    runChild(same);
    std::vector<double> menuTimes, buttonTimes, sameTimes, menuMemory, buttonMemory, toButton, toSame;
    // Each round starts the three in turn, a different one first.
    const QStringList* const orders[3][3] = {{&menu, &button, &same}, {&button, &same, &menu}, {&same, &menu, &button}};
    for (int round = 0; round < 15; ++round) {
        for (const QStringList* which : orders[round % 3]) {
            const Run r = runChild(*which);
            if (which == &menu) {
                menuTimes.push_back(r.seconds);
                menuMemory.push_back(r.kib);
            } else if (which == &button) {
                buttonTimes.push_back(r.seconds);
                buttonMemory.push_back(r.kib);
            } else {
                sameTimes.push_back(r.seconds);
            }
        }
        // Each round's own ratios: the machine's speed changes from second to
        // second, and the three starts of a round share it.
        toButton.push_back(menuTimes.back() / buttonTimes.back());
        toSame.push_back(menuTimes.back() / sameTimes.back());
    }
    std::printf(
        "start to menu %8.1f ms, %6.1f MiB; one-button window %8.1f ms, %6.1f MiB; "
        "the menu's widgets in plain Qt %8.1f ms\n",
        median(menuTimes) * 1e3, median(menuMemory) / 1024, median(buttonTimes) * 1e3, median(buttonMemory) / 1024,
        median(sameTimes) * 1e3);
    std::printf("RATIO startup-to-menu 1 %.2f\n", median(toButton));
    std::printf("RATIO startup-to-menu-vs-same-widgets 1 %.2f\n", median(toSame));
    std::printf("RATIO menu-memory-MiB 1 %.0f\n", (median(menuMemory) - median(buttonMemory)) / 1024);
    return 0;
}
