// Reading a frame's text with its repeated names kept, and settling the repeats of values this
// layer hands to readers that expect a name once.
#include "remote/protocol/buffered.h"

#include <vector>

#include "remote/protocol/kinds.h"

namespace qc::remote {
namespace wire {
namespace {

thread_local bool repeats_in_frame = true;

Error settle(Value& value, std::vector<json::PathStep>& path, const json::ReadOptions* rules) {
  if (value.is_array()) {
    auto& items = value.get_ref<Value::array_t&>();
    for (std::size_t i = 0; i < items.size(); ++i) {
      path.push_back(json::PathStep{{}, i, true});
      auto e = settle(items[i], path, rules);
      path.pop_back();
      if (e) return e;
    }
    return std::nullopt;
  }
  if (!value.is_object()) return std::nullopt;
  auto& members = value.get_ref<Value::object_t&>();
  for (std::size_t i = 0; i < members.size();) {
    auto& member = *(members.begin() + static_cast<std::ptrdiff_t>(i));
    std::size_t first = i;
    for (std::size_t j = 0; j < i; ++j) {
      if ((members.begin() + static_cast<std::ptrdiff_t>(j))->first == member.first) {
        first = j;
        break;
      }
    }
    if (first != i) {
      if (rules && rules->reject_duplicate && rules->reject_duplicate(path, member.first))
        return json::duplicate_field(member.first);
      (members.begin() + static_cast<std::ptrdiff_t>(first))->second = std::move(member.second);
      members.erase(members.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
  for (auto& member : members) {
    path.push_back(json::PathStep{member.first});
    auto e = settle(member.second, path, rules);
    path.pop_back();
    if (e) return e;
  }
  return std::nullopt;
}

}  // namespace

Error settle_repeats(Value& value, const json::Shape* shape) {
  std::vector<json::PathStep> path;
  if (shape == nullptr) return settle(value, path, nullptr);
  const json::ReadOptions rules = json::read_options(*shape);
  return settle(value, path, &rules);
}

bool frame_has_repeats() { return repeats_in_frame; }

RepeatsScope::RepeatsScope(bool repeats) : previous_(repeats_in_frame) { repeats_in_frame = repeats; }
RepeatsScope::~RepeatsScope() { repeats_in_frame = previous_; }

json::ReadResult read_frame_text(std::string_view text, std::string_view tag_member, bool positions, bool& repeats) {
  repeats = false;
  json::ReadOptions options{.duplicates = json::Duplicates::keep,
                            .max_depth = 127,
                            .positions = positions,
                            .reject_duplicate = [&](std::span<const json::PathStep> path, std::string_view key) {
                              repeats = true;
                              return path.empty() && key == tag_member;
                            }};
  return json::read(text, options);
}

}  // namespace wire

RecordResult<BufferedValue> read_buffered(std::string_view text) {
  RecordResult<BufferedValue> result;
  auto parsed = json::read(text, {.duplicates = json::Duplicates::keep});
  if (parsed) {
    result.value = std::move(*parsed.value);
  } else {
    result.error = parsed.error.text();
  }
  return result;
}

}  // namespace qc::remote
