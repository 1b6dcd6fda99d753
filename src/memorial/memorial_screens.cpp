/*
 * Registers the service screens first, then the death-register screens.
 */
#include "memorial_screens.h"

#include "death_register_screens.h"
#include "service_screens.h"

void registerMemorialScreens() {
    registerServiceScreens();
    registerDeathRegisterScreens();
}
