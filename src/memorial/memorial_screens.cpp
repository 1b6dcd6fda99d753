#include "memorial_screens.h"

#include "service_screens.h"

void registerMemorialScreens() { registerServiceScreens(); }
