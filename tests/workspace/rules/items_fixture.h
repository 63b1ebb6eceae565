#pragma once
// Transcripts built from a short list of items, for the rule tables.

#include <initializer_list>
#include <string>

#include "timeline/timeline_helpers.h"

namespace qc::test {

inline TimelineItem user(std::string text = "hi") { return {item::User{std::move(text), {}, 0}}; }
inline TimelineItem assistant(std::string text) {
  item::Assistant a;
  a.text = std::move(text);
  return {std::move(a)};
}
inline TimelineItem notice(bool error) { return {item::Notice{"note", error}}; }
inline TimelineItem turn_end() { return {item::TurnEnd{}}; }
inline TimelineItem question(bool answered) {
  item::Question q;
  q.title = "Pick";
  if (answered) q.answer = "Yes";
  return {std::move(q)};
}
inline TimelineItem tool_with_permission(PermissionState state) {
  item::Tool t;
  t.name = "Bash";
  t.permission = PermissionRequest{"r1", json::Value::object(), {}, state};
  return {std::move(t)};
}

inline Items items(std::initializer_list<TimelineItem> list) { return Items(list); }

}  // namespace qc::test
