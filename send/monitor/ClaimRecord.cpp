/*
 * Writes the claim record as a fixed header line and then one line per send: writer in hex, then
 * record key, window, D or R, due-again and sent-at in decimal. Parsing rejects a record that is
 * too large or has the wrong header, and skips any line that does not read cleanly. Both parsing
 * and noteInRecord keep one line per record key and at most kClaimRecordLines lines, newest last.
 */
#include "send/monitor/ClaimRecord.h"

#include <algorithm>
#include <sstream>

namespace vn {
namespace {

constexpr std::string_view kHeader = "varnolt monitor sends 2";

} // namespace

std::string formatClaimRecord(const std::vector<ClaimRecordLine>& lines) {
    std::ostringstream out;
    out << kHeader << '\n';
    for (const ClaimRecordLine& line : lines) {
        // std::hex covers only the writer; std::dec is restored before the other fields, so writer
        // 255 with key 7 starts the line "ff 7".
        out << std::hex << line.writer << std::dec << ' ' << line.send.recordId << ' '
            << line.send.window << ' ' << (line.send.dropped ? 'D' : 'R') << ' '
            << line.send.dueAgain << ' ' << line.send.sentAt << '\n';
    }
    return out.str();
}

std::vector<ClaimRecordLine> parseClaimRecord(std::string_view text) {
    std::vector<ClaimRecordLine> lines;
    if (text.size() > kClaimRecordBytes)
        return lines;
    std::istringstream in{std::string(text)};
    std::string row;
    if (!std::getline(in, row) || row != kHeader)
        return lines;
    // Reading stops once kClaimRecordLines distinct keys are held; any rows after that are
    // ignored.
    while (std::getline(in, row) && lines.size() < kClaimRecordLines) {
        std::istringstream fields(row);
        ClaimRecordLine line;
        char kind = 0;
        std::string rest;
        if (!(fields >> std::hex >> line.writer >> std::dec >> line.send.recordId >>
              line.send.window >> kind >> line.send.dueAgain >> line.send.sentAt) ||
            (fields >> rest) || (kind != 'D' && kind != 'R') || line.send.recordId == 0)
            continue;
        line.send.dropped = kind == 'D';
        noteInRecord(lines, line);
    }
    return lines;
}

void noteInRecord(std::vector<ClaimRecordLine>& lines, const ClaimRecordLine& line) {
    // Erasing the earlier line before appending moves a re-sent entry to the end. Trimming from
    // the front then drops the sends that are oldest: with 256 lines and a new key, the 257th push
    // removes the first line.
    std::erase_if(lines, [&line](const ClaimRecordLine& earlier) {
        return earlier.send.recordId == line.send.recordId;
    });
    lines.push_back(line);
    if (lines.size() > kClaimRecordLines)
        lines.erase(lines.begin(),
                    lines.begin() + static_cast<std::ptrdiff_t>(lines.size() - kClaimRecordLines));
}

} // namespace vn
