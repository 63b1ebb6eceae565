#pragma once
// A message the user sent while a turn was running, waiting for the turn to end.

#include <filesystem>
#include <string>
#include <vector>

#include "records/record_types.h"

namespace qc {

struct QueuedMessage {
  std::string text;
  std::vector<std::filesystem::path> attachments;  // in the order they were attached

  bool operator==(const QueuedMessage&) const = default;

  // Appends {"text":…,"attachments":[…]}; fails, writing nothing, when an attachment path is not
  // UTF-8 ("path contains invalid UTF-8 characters").
  [[nodiscard]] json::Error serialize(std::string& out) const;
  QC_RECORD_READERS(QueuedMessage)
};

namespace records {
extern const Shape queued_message_shape;
}  // namespace records

records::Status take(json::Value& v, QueuedMessage& out);

}  // namespace qc
