/*
 * Registers the household screens by running three group registrations in turn.
 */
#include "households_screens.h"

#include "family_screens.h"
#include "hub_screens.h"
#include "list_screens.h"

void registerHouseholdScreens() {
    registerHubScreens();
    registerFamilyScreens();
    registerListScreens();
}
