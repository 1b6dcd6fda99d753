#include <database/database.h>
#include <screens/screen_registry.h>

#include <households_screens.h>
#include <menu.h>

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));

    // Standard buttons and dialogs in Japanese (はい / いいえ, キャンセル).
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app.installTranslator(&qtTranslator);
    }

    // The database file is found in the folder that is current at start.
    db::Database::setDirectory(QDir::currentPath());

    registerFoundationScreens();
    registerHouseholdScreens();

    screens::ScreenRegistry::instance().open(QStringLiteral("メニュー"));
    return app.exec();
}
