/*
 * Builds queue entries from a deciphered source. Both kinds cut and right-trim the title and
 * contents, expand the send text's macros into the secret push text and set the due time.
 * On-demand entries are then made immediate and one-shot, while monitored ones keep the user, the
 * interval and the load time.
 */
#include "send/monitor/QueueEntries.h"

#include "framework/runtime/Utf8.h"

namespace vn {
namespace {

constexpr std::size_t kTitleWidth = 255;
constexpr std::size_t kContentsWidth = 40;
constexpr std::size_t kUserWidth = 128;

SendQueueEntry commonEntry(const SendSource& source, Moment now) {
    SendQueueEntry entry;
    entry.windowTitle = trimRight(cutToWidth(source.windowTitle, kTitleWidth));
    entry.windowContents = trimRight(cutToWidth(source.windowContents, kContentsWidth));
    entry.pushText = SecretText(expandMacros(source.sendText, source.fields));
    // Seconds become hundredths: 5 seconds to wait from a now of 1000 gives 1500.
    entry.dontCheckBefore = now + static_cast<Moment>(source.secondsToWait) * 100;
    entry.directSend = source.directSend;
    entry.recordId = source.recordId;
    return entry;
}

} // namespace

SendQueueEntry onDemandEntry(const SendSource& source, Moment now, QueueOwner) {
    SendQueueEntry entry = commonEntry(source, now);
    entry.interval = 0;
    entry.immediate = true;
    entry.secondsToWait = 0;
    return entry;
}

SendQueueEntry monitoredEntry(const SendSource& source, Moment now, QueueOwner owner) {
    SendQueueEntry entry = commonEntry(source, now);
    entry.user = trimRight(cutToWidth(source.user, kUserWidth));
    entry.interval = source.doNotRepeatSeconds * 100;
    entry.loadedAt = now;
    entry.immediate = false;
    // Only the monitor program keeps a wait between finding the window and sending; the vault's
    // entries get 0.
    entry.secondsToWait = owner == QueueOwner::MonitorProgram ? source.secondsToWait : 0;
    return entry;
}

} // namespace vn
