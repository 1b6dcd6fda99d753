#pragma once

// The memorial schedule of the deceased person held in HandOverRecord
// (household number, name and kana; secular and posthumous names and kana;
// date of death). Its only caller, the death-register entry, writes its own
// household and person into the record first.

namespace 法要登録 {
// Writes the fourteen standard services, all or none. A service the person
// already has on its date is not written: a message under "法要 登録" names
// it, and the others are written all the same.
void GenerateMemorialSchedule();
}  // namespace 法要登録

namespace 法要削除 {
// Deletes every service of the person stored under the record's household
// name, whatever its state; shows nothing.
void DeleteMemorialSchedule();
}  // namespace 法要削除
