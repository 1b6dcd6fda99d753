#include "exchange_screens.h"

void registerExchangeScreens() {}
