#include "memorial_screens.h"

void registerMemorialScreens() {}
