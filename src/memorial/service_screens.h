#pragma once

// Registers the memorial-service screens: the services of one person 法要個,
// the service record 法要明, services entered by hand 法要外, the booking list
// 法要一, the notice list 法要通 and the services of one household 法要檀.
void registerServiceScreens();
