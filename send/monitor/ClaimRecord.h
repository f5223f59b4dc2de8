#pragma once

#include "send/monitor/MonitorClaims.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vn {

// The record kept beside a monitor claim: the latest monitored send of each entry, with the
// program that made it, so that a program taking the claim over can leave out its own sends.
// A small text file, one send a line; at most kClaimRecordLines sends, the oldest go first.
struct ClaimRecordLine {
    std::uint64_t writer = 0; // the program that typed it (a random number of each process)
    ClaimedSend send;

    bool operator==(const ClaimRecordLine&) const = default;
};

inline constexpr std::size_t kClaimRecordLines = 256;
// A record file larger than this is not one of ours; it is read as empty.
inline constexpr std::size_t kClaimRecordBytes = 64 * 1024;

std::string formatClaimRecord(const std::vector<ClaimRecordLine>& lines);
// Lines that cannot be read (a damaged or foreign file) are left out.
std::vector<ClaimRecordLine> parseClaimRecord(std::string_view text);
// Replaces the entry's earlier line, if any, and keeps the record within its bound.
void noteInRecord(std::vector<ClaimRecordLine>& lines, const ClaimRecordLine& line);

} // namespace vn
