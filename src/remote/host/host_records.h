#pragma once
// The link records a host fills from its projects and sessions, and the fingerprint that tells
// a follower's items apart.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/saved_item.h"
#include "remote/protocol/project_records.h"
#include "remote/protocol/thread_records.h"

namespace qc {
struct Project;
struct TimelineItem;
class Session;
}  // namespace qc

namespace qc::remote {

// One project of this machine; none for a path that is not UTF-8, which no client can name.
std::optional<ProjectInfo> project_info(const Project& project);
// `now_ms` decides whether a snooze still runs; `attention` is given by a caller that keeps it
// (else the timeline is read for it).
ThreadSummary thread_summary(const Session& session, const std::string& project, std::uint64_t now_ms,
                             std::optional<bool> attention = std::nullopt);
// An unanswered question, or a tool call whose permission prompt is unanswered.
bool awaits_user(const TimelineItem& item);
std::vector<SavedItem> saved_items_of(const Session& session);
// SipHash-1-3 (keys 0) of the item's compact JSON and one byte 0xFF; the empty text's for an item
// that cannot be written.
std::uint64_t item_fingerprint(const SavedItem& item);
// The same from the item's written text (none when it could not be written).
std::uint64_t text_fingerprint(const std::string* text);

}  // namespace qc::remote
