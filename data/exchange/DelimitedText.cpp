/*
 * Turns values into comma-separated fields according to their picture, and takes fields back out
 * of a line; a small state machine tells when a quoted field runs past a line break. Writer and
 * reader follow the same quoting rules: a quote inside a quoted field is doubled, only a quote at
 * the very start of a field opens quoting, and the character after a closing quote is taken as the
 * separator.
 */
#include "data/exchange/DelimitedText.h"

#include "framework/runtime/Picture.h"

namespace vn {
namespace {

constexpr std::size_t kControlBlankLength = 256;
constexpr unsigned char kFirstKeptCode = 30;

// A value that is empty or all spaces gives an empty view.
std::string_view withoutTrailingSpaces(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// For example, ab"c becomes ab""c.
void appendDoubled(std::string& out, std::string_view text) {
    for (const char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
}

// Header texts without '[' pass unchanged. With one, commas and '[' become '_' and ']' becomes a
// space, so Tag[1],x becomes Tag_1 _x.
std::string headerText(std::string_view text) {
    std::string out(text);
    if (out.find('[') == std::string::npos)
        return out;
    for (char& c : out) {
        if (c == ',' || c == '[')
            c = '_';
        else if (c == ']')
            c = ' ';
    }
    return out;
}

bool blank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

} // namespace

// The kind comes from the second character, so "@s255" is text, "@n3" is a number, "@d17" is
// formatted, and a picture shorter than two characters counts as formatted.
DelimitedKind delimitedKind(std::string_view picture) {
    if (picture.size() < 2)
        return DelimitedKind::Formatted;
    switch (picture[1]) {
    case 'S':
    case 's':
        return DelimitedKind::Text;
    case 'N':
    case 'n':
        return DelimitedKind::Number;
    default:
        return DelimitedKind::Formatted;
    }
}

void appendDelimitedField(std::string& line, bool firstField, std::string_view value,
                          std::string_view picture, bool header) {
    if (!firstField)
        line += ',';
    switch (delimitedKind(picture)) {
    case DelimitedKind::Text: {
        const std::string_view trimmed = withoutTrailingSpaces(value);
        std::string text;
        // Header text is not quote-doubled.
        if (header) {
            text = headerText(trimmed);
        } else {
            appendDoubled(text, trimmed);
        }
        // Long texts go out on one line: spreadsheets of old cut a line at a control character.
        if (trimmed.size() >= kControlBlankLength) {
            // The test is on unsigned bytes, so UTF-8 bytes above 127 are kept.
            for (char& c : text) {
                if (static_cast<unsigned char>(c) < kFirstKeptCode)
                    c = ' ';
            }
        }
        line += '"';
        line += text;
        line += '"';
        return;
    }
    case DelimitedKind::Number: {
        // Numbers go out unquoted, with spaces trimmed on both sides; an all-blank value gives an
        // empty field.
        const std::size_t start = value.find_first_not_of(' ');
        line += start == std::string_view::npos ? std::string_view()
                                                : withoutTrailingSpaces(value.substr(start));
        return;
    }
    case DelimitedKind::Formatted:
        line += '"';
        // Doubled like text, so that a picture with a quote in its mask cannot end the field.
        appendDoubled(line, formatPicture(picture, value));
        line += '"';
        return;
    }
}

FieldRead nextDelimitedField(std::string_view line, std::size_t& cursor, std::string& field) {
    field.clear();
    // There are no fields left once only spaces remain, so a line ending in a comma or in spaces
    // gives no trailing empty field.
    if (cursor == 0 || cursor > line.size() || blank(line.substr(cursor - 1))) {
        cursor = 0;
        return FieldRead::None;
    }
    const std::size_t start = cursor - 1;
    if (line[start] != '"') {
        // For the line ab,cd read from cursor 1, the field is ab and the cursor becomes 4, the
        // 1-based position just after the comma.
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            field.assign(line.substr(start));
            cursor = 0;
        } else {
            field.assign(line.substr(start, comma - start));
            cursor = comma + 2;
        }
        return FieldRead::Unquoted;
    }
    std::size_t search = start + 1;
    std::string_view raw;
    for (;;) {
        const std::size_t quote = line.find('"', search);
        // A quote that never closes takes the rest of the line.
        if (quote == std::string_view::npos) {
            raw = line.substr(start + 1);
            cursor = 0;
            break;
        }
        // For the line "a""b",x the doubled quote is skipped and the quote at index 5 closes the
        // field. raw is a""b and the cursor becomes 8, the 1-based position of x. The loop below
        // then undoubles raw to a"b.
        if (quote + 1 < line.size() && line[quote + 1] == '"') {
            search = quote + 2;
            continue;
        }
        raw = line.substr(start + 1, quote - start - 1);
        // Over the closing quote and the character after it (the comma).
        cursor = quote + 3;
        break;
    }
    field.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        field += raw[i];
        if (raw[i] == '"' && i + 1 < raw.size() && raw[i + 1] == '"')
            ++i;
    }
    return FieldRead::Quoted;
}

void RecordExtent::feed(std::string_view text) {
    for (const char c : text) {
        switch (m_state) {
        case State::FieldStart:
            // Only a quote at the start of a field opens quoting; a quote met later in an unquoted
            // field is plain text, just as in nextDelimitedField.
            m_state = c == '"' ? State::Quoted : c == ',' ? State::FieldStart : State::Unquoted;
            break;
        case State::Unquoted:
            if (c == ',')
                m_state = State::FieldStart;
            break;
        case State::Quoted:
            if (c == '"')
                m_state = State::QuoteSeen;
            break;
        case State::QuoteSeen:
            // A doubled quote stays inside; any other character is the one stepped over.
            m_state = c == '"' ? State::Quoted : State::FieldStart;
            break;
        }
    }
}

} // namespace vn
