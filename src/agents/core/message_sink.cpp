#include "agents/core/message_sink.h"

#include "json/json.h"

namespace qc {

void send_json_line(MessageSink& sink, const json::Value& value) { (void)sink.send(json::write_compact(value)); }

}  // namespace qc
