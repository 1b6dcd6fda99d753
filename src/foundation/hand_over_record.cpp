#include "hand_over_record.h"

#include <database/row.h>

HandOverRecordFields HandOverRecord;

void ResetHandOverRecord() {
    HandOverRecordFields& r = HandOverRecord;
    r.HouseholdNo = 0;
    r.HouseholdNo2 = 0;
    r.GraveNo = 0;
    r.AgeAtDeath = 0;
    for (QString* text :
         {&r.HouseholdName, &r.HouseholdKana, &r.HouseholdClass,   &r.HeadName,       &r.HeadKana,
          &r.GravePlace,    &r.PostalCode,    &r.Address1,         &r.Address2,       &r.Tel,
          &r.Fax,           &r.District,      &r.HouseholdRemarks, &r.RelatedPerson,  &r.Relationship,
          &r.DeceasedName,  &r.DeceasedKana,  &r.PosthumousName,   &r.PosthumousKana, &r.DeceasedRemarks,
          &r.MemberName}) {
        text->clear();
    }
    r.DeathDate = db::zeroDate();
    r.ServiceDate = db::zeroDate();
}
