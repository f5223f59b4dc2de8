/*
 * Reads and writes the EncType row of the settings table without any other settings logic.
 * cipherRow prepares a buffer with only the row's name set, which get() then looks up by key 0.
 * Reading treats a missing row as cipher 0. Writing adds the row when it is missing and updates
 * only its value when it exists, so the caller's transaction decides whether either change is
 * kept.
 */
#include "crypto/maintenance/StoredCipher.h"

#include "data/TableInfo.h"
#include "data/settings/SettingsStore.h"
#include "data/settings/SettingsValues.h"
#include "framework/storage/FileErrorCodes.h"
#include "framework/storage/RecordTable.h"

#include <string>

namespace vn {
namespace {

constexpr int kNameKey = 0;

RecordBuffer cipherRow(RecordTable& settings) {
    RecordBuffer row(settings.descriptionPtr());
    // The name has to be set before get(), which finds the row by this field.
    row.setText(row.field("CF:DATATYPE"), setting::kEncType);
    return row;
}

} // namespace

int readStoredCipher(RecordTable& settings, int& cipher) {
    cipher = 0;
    RecordBuffer row = cipherRow(settings);
    const int code = settings.get(kNameKey, row);
    if (code == file_code::kRecordNotFound)
        return file_code::kOk;
    if (code != file_code::kOk)
        return code;
    // Kept in one byte, as the settings load it.
    cipher =
        static_cast<int>(settingNumber(std::string(row.text(row.field("CF:DATAVALUE")))) & 0xFF);
    return file_code::kOk;
}

int storeCipher(RecordTable& settings, int cipher, long today) {
    RecordBuffer row = cipherRow(settings);
    const int value = row.field("CF:DATAVALUE");
    int code = settings.get(kNameKey, row);
    if (code == file_code::kRecordNotFound) {
        // initialValues fills the new row dated today, after clear() has emptied it. The name and
        // value are set afterwards, so the initial values cannot override them.
        row.clear();
        configurationTable().initialValues(row, today);
        row.setText(row.field("CF:DATATYPE"), setting::kEncType);
        row.setText(value, std::to_string(cipher));
        return settings.add(row);
    }
    if (code != file_code::kOk)
        return code;
    // Every other field of the existing row is written back as it was read.
    row.setText(value, std::to_string(cipher));
    return settings.put(row);
}

} // namespace vn
