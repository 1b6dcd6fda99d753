#pragma once

#include <QDate>
#include <QString>

// The one program-wide record through which a screen hands the household,
// deceased person, grave or memorial service it works on to the screen it
// opens, through which the grave pickers return their pick, and in which the
// field checks keep their state. It lives in memory only.
struct HandOverRecordFields {
    // Household part.
    qint16 HouseholdNo = 0;
    qint16 HouseholdNo2 = 0;
    QString HouseholdName;
    QString HouseholdKana;
    QString HouseholdClass;
    QString HeadName;
    QString HeadKana;
    QString GravePlace;
    QString PostalCode;
    QString Address1;
    QString Address2;
    QString Tel;
    QString Fax;
    QString District;
    QString HouseholdRemarks;
    // Death-register part (with the two grave numbers among it).
    QString RelatedPerson;
    QString Relationship;
    qint16 GraveNo = 0;
    qint16 PickedGraveNo = 0;
    QString DeceasedName;
    QString DeceasedKana;
    QString PosthumousName;
    QString PosthumousKana;
    QDate DeathDate{1899, 12, 30};
    qint16 AgeAtDeath = 0;
    QString DeceasedRemarks;
    QDate ServiceDate{1899, 12, 30};
    QString MemberName;
    // Input-check fields.
    QString ErrorReported;
    QString CheckFailed;
    QString CheckMessage;
    qint16 DateCheckError = 0;
    qint16 DateItemNo = 0;
    QString CheckedDate;
};

extern HandOverRecordFields HandOverRecord;

// Clears the record except PickedGraveNo and the six input-check fields.
void ResetHandOverRecord();

namespace records {
struct Household;
}
// The household part of CopyScreenToHandOver, from the household a screen
// shows: numbers, names and kana, head, class, contact data, district and
// remarks. The grave place and the other parts keep what they held.
void CopyHouseholdToHandOver(const records::Household& shown);
