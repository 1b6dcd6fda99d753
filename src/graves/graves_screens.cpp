#include "graves_screens.h"

void registerGraveScreens() {}
