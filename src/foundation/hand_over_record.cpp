/*
 * Holds the program-wide hand-over record and the two operations that empty or fill it in bulk.
 * Both assign field by field, so whatever they do not name survives the call.
 */
#include "hand_over_record.h"

#include <database/row.h>
#include <households.h>

HandOverRecordFields HandOverRecord;

void ResetHandOverRecord() {
    HandOverRecordFields& r = HandOverRecord;
    r.HouseholdNo = 0;
    r.HouseholdNo2 = 0;
    r.GraveNo = 0;
    r.AgeAtDeath = 0;
    // A new text field of the record has to be added to this list, or its value lives on after a
    // reset.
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

// A caller that needs the deceased person's and grave fields empty has to call ResetHandOverRecord
// first, since they are not assigned here.
void CopyHouseholdToHandOver(const records::Household& shown) {
    HandOverRecordFields& r = HandOverRecord;
    r.HouseholdNo = shown.tbldnk_no1;
    r.HouseholdNo2 = shown.tbldnk_no2;
    r.HouseholdName = shown.tbldnk_nameg;
    r.HouseholdKana = shown.tbldnk_namek;
    r.HeadName = shown.tbldnk_toshug;
    r.HeadKana = shown.tbldnk_toshuk;
    r.PostalCode = shown.tbldnk_yubin;
    r.Address1 = shown.tbldnk_jyusho1;
    r.Address2 = shown.tbldnk_jyusho2;
    r.Tel = shown.tbldnk_tel;
    r.Fax = shown.tbldnk_fax;
    r.District = shown.tbldnk_chiku;
    r.HouseholdRemarks = shown.tbldnk_bikou;
    r.HouseholdClass = shown.tbldnk_dnkkbn;
}
