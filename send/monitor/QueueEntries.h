#pragma once

#include "framework/seams/Clock.h"
#include "send/monitor/SendQueueEntry.h"
#include "send/monitor/SendSource.h"

namespace vn {

// Which program queues the entry: the vault sends a found window at once; the monitor program
// also waits the entry's seconds between finding its window and sending.
enum class QueueOwner { Vault, MonitorProgram };

// An on-demand send of the entry, due its seconds to wait after `now` (also across midnight).
SendQueueEntry onDemandEntry(const SendSource& source, Moment now, QueueOwner owner);
// A monitored entry: first examined after its seconds to wait, then re-armed after each send
// by its do-not-repeat interval.
SendQueueEntry monitoredEntry(const SendSource& source, Moment now, QueueOwner owner);

} // namespace vn
