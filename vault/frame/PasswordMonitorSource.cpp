#include "vault/frame/PasswordMonitorSource.h"

#include "crypto/FieldCipher.h"
#include "framework/files/FileManager.h"
#include "framework/runtime/SecureWipe.h"
#include "framework/runtime/Utf8.h"

#include <algorithm>
#include <cstring>

namespace vn {
namespace {

// A deciphered password field: up to its first NUL, without trailing blanks.
std::string_view plainText(std::span<const char> field) {
    std::string_view text(field.data(), field.size());
    text = text.substr(0, std::min(text.size(), text.find('\0')));
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

} // namespace

PasswordMonitorSource::PasswordMonitorSource(FileManager& passwords, std::string ownerKey,
                                             std::function<int()> encType)
    : m_passwords(passwords), m_ownerKey(std::move(ownerKey)), m_encType(std::move(encType)) {}

void PasswordMonitorSource::forEachMonitored(const std::string& user,
                                             const std::function<void(const Loaded&)>& visit) {
    RecordBuffer& record = m_passwords.record();
    const int userField = record.field("P_:USER");
    const int monitorField = record.field("P_:MONITOR");
    const std::span<char> password = record.mutableBytes(record.field("P_:PASSWORD"));
    const std::span<char> confirm = record.mutableBytes(record.field("P_:CONFIRMPASSWORD"));

    FieldCipher cipher;
    const bool cipherReady = cipher.init(m_ownerKey, 1, 4) == FieldCipher::kOk;
    cipher.addField(password, true);
    cipher.addField(confirm, true);
    cipher.setMethod(m_encType());

    RecordBuffer start(record.descriptionPtr());
    start.setText(userField, user);
    start.setInteger(monitorField, 1);
    const int key = record.description().keyIndex("P_:KEYMONITOR");
    if (m_passwords.setRange(key, &start, 2) != FileLevel::Ok)
        return;
    while (m_passwords.next() == FileLevel::Ok) {
        if (record.text(userField) != user || record.integer(monitorField) != 1)
            break;
        Loaded loaded;
        cipher.setAllEncrypted(true);
        if (!cipherReady || cipher.decrypt(false) != FieldCipher::kOk) {
            loaded.decryptFailed = true;
            loaded.cipherError = cipher.lastErrorEvent();
            loaded.cipherErrorNumber = cipher.lastError();
        }
        SendSource& source = loaded.source;
        source.windowTitle = std::string(record.text(record.field("P_:WINDOWTITLETOLOCATE")));
        source.windowContents = std::string(record.text(record.field("P_:WINDOWCONTENTS")));
        source.sendText = std::string(record.text(record.field("P_:PASTE")));
        source.user = user;
        source.service = std::string(record.text(record.field("P_:SERVICE")));
        source.secondsToWait = static_cast<long>(record.integer(record.field("P_:SECONDSTOWAIT")));
        source.doNotRepeatSeconds =
            static_cast<long>(record.integer(record.field("P_:DONOTREPEATSECONDS")));
        source.directSend = record.integer(record.field("P_:DIRECTSEND")) != 0;
        source.fields.password = plainText(password);
        source.fields.name = record.text(record.field("P_:NAME"));
        source.fields.url = record.text(record.field("P_:URL"));
        source.fields.service = record.text(record.field("P_:SERVICE"));
        source.fields.notes = record.text(record.field("P_:NOTES"));
        source.fields.moreNotes = record.text(record.field("P_:MORENOTES"));
        visit(loaded);
        // The queue keeps its own push text; the plain password leaves the shared buffer.
        std::memset(password.data(), ' ', password.size());
        std::memset(confirm.data(), ' ', confirm.size());
    }
    cipher.kill();
}

} // namespace vn
