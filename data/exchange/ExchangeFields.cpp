/*
 * Holds the fixed list of exchange fields with their column names and pictures, tells how a
 * picture's kind is shown, and matches other programs' column headers to those fields.
 * usualColumnName returns field positions that index into exchangeFields, so the two tables must
 * stay in step.
 */
#include "data/exchange/ExchangeFields.h"

#include "data/exchange/DelimitedText.h"
#include "framework/runtime/Utf8.h"

#include <cctype>
#include <vector>

namespace vn {
namespace {

struct UsualNames {
    // This is an index into exchangeFields: 2 is the service, 4 the name, 5 the password, 3 the
    // URL and 0 the notes.
    std::size_t field;
    std::vector<const char*> names; // best first
};

// Column names of other programs' exports: browsers, password managers and spreadsheets.
const std::vector<UsualNames>& usualNames() {
    // Groups are tried in this order and each name appears in one group only, so "name" matches
    // the service field, not the user name.
    static const std::vector<UsualNames> names{
        {2, {"title", "name", "service", "account", "item name", "entry", "site name"}},
        {4,
         {"username", "user name", "login", "login_username", "login name", "user", "userid",
          "user id", "email", "e-mail", "email address"}},
        {5, {"password", "login_password", "pass", "pwd"}},
        {3,
         {"url", "uri", "website", "web site", "login_uri", "login_url", "web address", "address",
          "hostname", "link"}},
        {0, {"notes", "note", "extra", "comments", "comment", "description", "memo"}},
    };
    return names;
}

} // namespace

const std::array<ExchangeField, kExchangeFieldCount>& exchangeFields() {
    // The second character of each picture decides how the field is written: s as text, n as a
    // number, and d, t or p as a formatted value.
    static const std::array<ExchangeField, kExchangeFieldCount> fields{{
        {"P_:Notes", "P_:NOTES", "@s255"},
        {"P_:MoreNotes", "P_:MORENOTES", "@s255"},
        {"P_:Service", "P_:SERVICE", "@s128"},
        {"P_:URL", "P_:URL", "@s255"},
        {"P_:Name", "P_:NAME", "@s128"},
        {"P_:Password", "P_:PASSWORD", "@s128"},
        {"P_:ExpiryDate", "P_:EXPIRYDATE", "@d17"},
        {"P_:ExpiryInterval", "P_:EXPIRYINTERVAL", "@n_3b"},
        {"P_:LastChangeDate", "P_:LASTCHANGEDATE", "@d17"},
        {"P_:LastChangeTime", "P_:LASTCHANGETIME", "@t3"},
        {"P_:Level", "P_:LEVEL", "@n6b"},
        {"P_:Monitor", "P_:MONITOR", "@n3"},
        {"P_:SecondsToWait", "P_:SECONDSTOWAIT", "@p<<<# secondspb"},
        {"P_:WindowTitleToLocate", "P_:WINDOWTITLETOLOCATE", "@s100"},
        {"P_:WindowContents", "P_:WINDOWCONTENTS", "@s40"},
        {"P_:DoNotRepeatSeconds", "P_:DONOTREPEATSECONDS", "@p<<<# secondspb"},
        {"P_:Paste", "P_:PASTE", "@s255"},
        {"P_:DirectSend", "P_:DIRECTSEND", "@n3"},
        {"P_:Filename", "P_:FILENAME", "@s255"},
        {"P_:EncryptedFilename", "P_:ENCRYPTEDFILENAME", "@s255"},
    }};
    return fields;
}

std::string pictureShown(std::string_view picture, PictureShownFor where) {
    switch (delimitedKind(picture)) {
    case DelimitedKind::Text:
        // Formatted pictures are shown as they stand, such as @d17.
        return where == PictureShownFor::Import ? "Alpha-num" : "Alpha-numeric";
    case DelimitedKind::Number:
        return "Numeric";
    case DelimitedKind::Formatted:
        break;
    }
    return std::string(picture);
}

ColumnNameMatch usualColumnName(std::string_view name) {
    // The header is trimmed and compared with equalsIgnoreCase. For example, "  e-mail " gives
    // field 4 at rank 9, where rank 0 is the best name. No match gives the default-constructed
    // result.
    const std::string wanted = trim(name);
    for (const UsualNames& usual : usualNames()) {
        for (std::size_t i = 0; i < usual.names.size(); ++i) {
            if (equalsIgnoreCase(wanted, usual.names[i]))
                return {static_cast<int>(usual.field), static_cast<int>(i)};
        }
    }
    return {};
}

} // namespace vn
