#include "browser/stream_message.h"

#include <array>

#include "json/json.h"

namespace qc::browser {
namespace {

using Kind = StreamMessage::Kind;

constexpr std::array<std::string_view, 6> kRootKeys = {"type", "data", "metadata", "url", "connected", "action"};

bool listed(std::span<const json::PathStep> path, std::string_view key) {
  if (path.empty()) return std::find(kRootKeys.begin(), kRootKeys.end(), key) != kRootKeys.end();
  if (path.size() == 1 && !path[0].element && path[0].key == "metadata")
    return key == "deviceWidth" || key == "deviceHeight";
  return false;
}

Kind kind_of(std::string_view tag) {
  if (tag == "frame") return Kind::Frame;
  if (tag == "url") return Kind::Url;
  if (tag == "status") return Kind::Status;
  if (tag == "command") return Kind::Command;
  return Kind::Other;
}

json::Error read_metadata(const json::Value& v, StreamMessage& out) {
  json::ObjectReader r(v, "struct FrameMetadata", {"deviceWidth", "deviceHeight"});
  r.required("deviceWidth", out.device_width);
  r.required("deviceHeight", out.device_height);
  return r.finish();
}

}  // namespace

std::optional<StreamMessage> parse_stream_message(std::string_view text) {
  json::ReadOptions options;
  options.duplicates = json::Duplicates::last_wins;
  options.max_depth = 128;
  options.reject_duplicate = listed;
  json::ReadResult read = json::read(text, options);
  if (!read) return std::nullopt;
  const json::Value& v = *read.value;
  const json::Value* tag = nullptr;
  if (v.is_object()) {
    const auto it = v.find("type");
    if (it != v.end()) tag = &*it;
  } else if (v.is_array() && !v.empty()) {
    tag = &v[0];
  }
  if (!tag || !tag->is_string()) return std::nullopt;
  StreamMessage m;
  m.kind = kind_of(tag->get_ref<const std::string&>());
  json::Error error;
  switch (m.kind) {
    case Kind::Frame: {
      json::ObjectReader r(v, "frame", {"type", "data", "metadata"});
      r.required("data", m.text);
      r.field("metadata", json::ObjectReader::Presence::required, [&m](const json::Value& meta) {
        return read_metadata(meta, m);
      });
      error = r.finish();
      break;
    }
    case Kind::Url: {
      json::ObjectReader r(v, "url", {"type", "url"});
      r.required("url", m.text);
      error = r.finish();
      break;
    }
    case Kind::Status: {
      json::ObjectReader r(v, "status", {"type", "connected"});
      r.required("connected", m.connected);
      error = r.finish();
      break;
    }
    case Kind::Command: {
      json::ObjectReader r(v, "command", {"type", "action"});
      r.required("action", m.text);
      error = r.finish();
      break;
    }
    case Kind::Other: break;
  }
  if (error) return std::nullopt;
  return m;
}

}  // namespace qc::browser
