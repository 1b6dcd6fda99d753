// The program's start to its menu against a Qt window of one button.
//
// Each side is a process of its own, started from this program: one starts
// as the program does (the Japanese translation, the screens registered, the
// menu opened on a fresh "Vesmora.mdb"), the other shows a window with one
// button; both show their window, let Qt paint it, report their resident
// memory and end. The two are started in turn, 15 times each, and the run
// ends with
//
//   RATIO startup-to-menu 1 <program/one-button window>   (medians of the wall time)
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
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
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

    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString error = createDatabaseFile(QDir(dir.path()).absoluteFilePath(QStringLiteral("Vesmora.mdb")));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QStringList menu{QStringLiteral("--menu"), dir.path()};
    const QStringList button{QStringLiteral("--one-button")};
    // Once each before timing, so that both find the libraries in the cache.
    runChild(menu);
    runChild(button);
    std::vector<double> menuTimes, buttonTimes, menuMemory, buttonMemory;
    for (int round = 0; round < 15; ++round) {
        const bool menuFirst = round % 2;
        const Run first = runChild(menuFirst ? menu : button);
        const Run second = runChild(menuFirst ? button : menu);
        const Run& m = menuFirst ? first : second;
        const Run& b = menuFirst ? second : first;
        menuTimes.push_back(m.seconds);
        buttonTimes.push_back(b.seconds);
        menuMemory.push_back(m.kib);
        buttonMemory.push_back(b.kib);
    }
    std::printf("start to menu %8.1f ms, %6.1f MiB; one-button window %8.1f ms, %6.1f MiB\n", median(menuTimes) * 1e3,
                median(menuMemory) / 1024, median(buttonTimes) * 1e3, median(buttonMemory) / 1024);
    std::printf("RATIO startup-to-menu 1 %.2f\n", median(menuTimes) / median(buttonTimes));
    std::printf("RATIO menu-memory-MiB 1 %.0f\n", (median(menuMemory) - median(buttonMemory)) / 1024);
    return 0;
}
