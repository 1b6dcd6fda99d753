/*
 * Enters the memorial-service screens in the shared screen registry, each as a name with a
 * factory. A factory makes a new screen at each call and keeps no hold on it.
 */
#include "service_screens.h"

#include <screens/screen_registry.h>

#include "booking_list.h"
#include "household_services.h"
#include "notice_list.h"
#include "person_services.h"
#include "service_hand_entry.h"
#include "service_record.h"

void registerServiceScreens() {
    auto& registry = screens::ScreenRegistry::instance();
    registry.add(QStringLiteral("法要個"), [] { return new 法要個; });
    registry.add(QStringLiteral("法要明"), [] { return new 法要明; });
    registry.add(QStringLiteral("法要外"), [] { return new 法要外; });
    registry.add(QStringLiteral("法要一"), [] { return new 法要一; });
    registry.add(QStringLiteral("法要通"), [] { return new 法要通; });
    registry.add(QStringLiteral("法要檀"), [] { return new 法要檀; });
}
