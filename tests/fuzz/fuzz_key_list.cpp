// Any bytes as the key list file (KEYCODES.TXT) shown by "List of Key Abbreviations", and any
// search in it. The file always reads; its lines hold no line ends or tabs, each tab reaches the
// next eighth column, and the text between tabs is kept. A search answers the nearest line in
// its direction that holds the text, and never a line outside the list.
#include "FuzzSupport.h"
#include "vault/viewers/TextFileLines.h"
#include "vault/viewers/TextSearch.h"

#include <QString>
#include <QStringDecoder>
#include <fstream>

namespace {

using vn::fuzz::FuzzInput;

constexpr int kTabWidth = 8;

// The line as read must be the source line with every tab replaced by 1 to 8 blanks, up to the
// next multiple of eight.
void checkTabsExpanded(const QString& source, const QString& shown) {
    VN_FUZZ_CHECK(!shown.contains(QLatin1Char('\t')));
    VN_FUZZ_CHECK(!shown.contains(QLatin1Char('\n')));
    qsizetype at = 0;
    for (const QChar c : source) {
        if (c == QLatin1Char('\t')) {
            const qsizetype pad = kTabWidth - at % kTabWidth;
            VN_FUZZ_CHECK(shown.mid(at, pad) == QString(pad, QLatin1Char(' ')));
            at += pad;
        } else {
            VN_FUZZ_CHECK(at < shown.size() && shown[at] == c);
            ++at;
        }
    }
    VN_FUZZ_CHECK(at == shown.size());
}

void checkSearch(const QStringList& lines, const vn::TextSearch& search,
                 std::optional<int> highlighted, int firstShown) {
    const std::optional<int> found = vn::findLine(lines, search, highlighted, firstShown);
    const int count = static_cast<int>(lines.size());
    const Qt::CaseSensitivity sensitivity =
        search.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (search.text.isEmpty() || count == 0) {
        VN_FUZZ_CHECK(!found);
        return;
    }
    const int step = search.direction == vn::SearchDirection::Down ? 1 : -1;
    const int start = highlighted ? *highlighted + step : std::clamp(firstShown, 0, count - 1);
    if (found) {
        VN_FUZZ_CHECK(*found >= 0 && *found < count);
        VN_FUZZ_CHECK(lines[*found].contains(search.text, sensitivity));
        VN_FUZZ_CHECK(step > 0 ? *found >= start : *found <= start);
    }
    // No line between the start and the answer (or the end of the list) holds the text.
    const int stop = found ? *found : (step > 0 ? count : -1);
    for (int line = start; line != stop && line >= 0 && line < count; line += step)
        VN_FUZZ_CHECK(!lines[line].contains(search.text, sensitivity));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::uint8_t flags = input.byte();
    const int highlightedLine = static_cast<std::int8_t>(input.byte());
    const int firstShown = static_cast<std::int8_t>(input.byte());
    const std::string_view searchText = input.text(16);
    const std::string_view fileBytes = input.rest();

    const std::string path = (vn::fuzz::scratchFolder() / "KEYCODES.TXT").string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(fileBytes.data(), static_cast<std::streamsize>(fileBytes.size()));
    }
    const vn::TextFileLines read = vn::readTextLines(QString::fromStdString(path));
    VN_FUZZ_CHECK(read.ok());

    // What the lines must come from: the text with its line ends taken off.
    QStringDecoder decode(QStringDecoder::Utf8);
    QString text =
        decode(QByteArrayView(fileBytes.data(), static_cast<qsizetype>(fileBytes.size())));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    const QStringList sourceLines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    VN_FUZZ_CHECK(read.lines.size() == sourceLines.size());
    for (qsizetype i = 0; i < sourceLines.size(); ++i)
        checkTabsExpanded(sourceLines[i], read.lines[i]);

    vn::TextSearch search;
    search.text = QString::fromUtf8(searchText.data(), static_cast<qsizetype>(searchText.size()));
    search.matchCase = (flags & 1) != 0;
    search.direction = (flags & 2) != 0 ? vn::SearchDirection::Up : vn::SearchDirection::Down;
    const std::optional<int> highlighted =
        (flags & 4) != 0 ? std::optional<int>(highlightedLine) : std::nullopt;
    checkSearch(read.lines, search, highlighted, firstShown);

    vn::fuzz::emptyScratchFolder();
    return 0;
}
