#include "records/queued_message.h"

#include "records/record_reader.h"
#include "records/record_writer.h"

namespace qc {

namespace {
using records::Need;
constexpr records::Field kQueuedMessageFields[] = {{"text", Need::required}, {"attachments", Need::required}};
}  // namespace

constexpr records::Shape records::queued_message_shape{"struct QueuedMessage", kQueuedMessageFields};

json::Error QueuedMessage::serialize(std::string& out) const {
  using namespace records;
  const std::size_t start = out.size();
  out += '{';
  key(out, "text");
  put(out, text);
  key(out, "attachments");
  out += '[';
  for (std::size_t i = 0; i < attachments.size(); ++i) {
    if (i) out += ',';
    if (!put_path(out, attachments[i])) {
      out.resize(start);
      return std::string(kInvalidPath);
    }
  }
  out += "]}";
  return std::nullopt;
}

records::Status take(json::Value& v, QueuedMessage& out) {
  using namespace records;
  return read_struct(v, queued_message_shape, [&](std::size_t i, Value& f) -> Status {
    if (i == 0) return take(f, out.text);
    return take(f, out.attachments);
  });
}

QC_DEFINE_RECORD_READERS(QueuedMessage, records::queued_message_shape)

}  // namespace qc
