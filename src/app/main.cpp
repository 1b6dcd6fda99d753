/*
 * Starts the program: it installs the translation, points the database at the current folder,
 * registers the screens, opens the menu and runs the event loop. Registration comes first because
 * the menu is opened by name from the registry.
 */
#include <database/database.h>
#include <exchange_screens.h>
#include <graves_screens.h>
#include <households_screens.h>
#include <memorial_screens.h>
#include <menu.h>
#include <screens/japanese.h>
#include <screens/screen_registry.h>

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    installJapaneseTranslation();

    // The database file is found in the folder that is current at start.
    db::Database::setDirectory(QDir::currentPath());

    registerFoundationScreens();
    registerHouseholdScreens();
    registerMemorialScreens();
    registerGraveScreens();
    registerExchangeScreens();

    screens::ScreenRegistry::instance().open(QStringLiteral("メニュー"));
    return app.exec();
}
