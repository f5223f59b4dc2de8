/*
 * Builds the one field list that the vault's account table and the synchronisation file both use,
 * so their layouts match field for field and differ only in the name prefix.
 */
#include "data/PasswordLayout.h"

namespace vn {

std::vector<FieldDescription> passwordRecordFields(const std::string& prefix) {
    // Each field name is the prefix, a colon and the field: "P_" gives "P_:ID" and "P_:USER", the
    // form in which the table keys and range checks refer to them.
    const std::string p = prefix + ":";
    return {
        longField(p + "ID"),
        textField(p + "USER", 128),
        textField(p + "SERVICE", 128),
        textField(p + "URL", 255),
        textField(p + "NAME", 128),
        // Ciphertext: every byte of the 128 is kept as it is.
        binaryField(p + "PASSWORD", 128),
        binaryField(p + "CONFIRMPASSWORD", 128),
        dateField(p + "EXPIRYDATE"),
        longField(p + "EXPIRYINTERVAL"),
        dateField(p + "LASTCHANGEDATE"),
        timeField(p + "LASTCHANGETIME"),
        longField(p + "LEVEL"),
        // The send settings.
        byteField(p + "MONITOR"),
        byteField(p + "SECONDSTOWAIT"),
        textField(p + "WINDOWTITLETOLOCATE", 100),
        textField(p + "WINDOWCONTENTS", 40),
        longField(p + "DONOTREPEATSECONDS"),
        textField(p + "PASTE", 255),
        byteField(p + "DIRECTSEND"),
        textField(p + "STARTTYPE", 20),
        textField(p + "FILENAME", 255),
        textField(p + "ENCRYPTEDFILENAME", 255),
        memoField(p + "NOTES", 10000),
        memoField(p + "MORENOTES", 10000),
        blobField(p + "ENCRYPTEDFILE"),
    };
}

} // namespace vn
