#include "records/saved_item.h"

#include "records/record_writer.h"
#include "records/subagent_progress.h"

namespace qc {

namespace {
using json::Value;
using records::Field;
using records::Need;
using records::Shape;
using records::Status;

constexpr std::string_view kSavedItemTags[] = {"user", "assistant", "tool", "notice", "task_event", "question", "turn_end"};

constexpr Field kUser[] = {{"text", Need::required}, {"attachments", Need::required}, {"at", Need::required}};
constexpr Field kAssistant[] = {{"text", Need::required}};
constexpr Field kTool[] = {{"id", Need::required},           {"name", Need::required},
                           {"input", Need::required},        {"result", Need::optional},
                           {"state", Need::required},        {"permission", Need::optional},
                           {"suggestions", Need::defaulted}, {"subagent_tool_count", Need::required},
                           {"answers", Need::defaulted},     {"background", Need::defaulted},
                           {"subagent", Need::defaulted}};
constexpr Field kNotice[] = {{"error", Need::required}, {"text", Need::required}};
constexpr Field kTaskEvent[] = {{"summary", Need::required}, {"status", Need::required}};
constexpr Field kQuestion[] = {{"title", Need::required},
                               {"message", Need::optional},
                               {"options", Need::required},
                               {"confirm", Need::defaulted},
                               {"answer", Need::optional}};
constexpr Field kTurnEnd[] = {{"duration_ms", Need::required}, {"cost", Need::optional}, {"at", Need::required}};

constexpr Shape kSavedItemShapes[] = {
    {"struct variant SavedItem::User", kUser},           {"struct variant SavedItem::Assistant", kAssistant},
    {"struct variant SavedItem::Tool", kTool},           {"struct variant SavedItem::Notice", kNotice},
    {"struct variant SavedItem::TaskEvent", kTaskEvent}, {"struct variant SavedItem::Question", kQuestion},
    {"struct variant SavedItem::TurnEnd", kTurnEnd}};

// Every key of every kind, for the duplicate rule of the reader (the kind is not known until
// `type` is met, which may come last). A tool's fields come first in their order, so that the
// array form (tag first) finds its subagent progress by position.
constexpr Field kSavedItemAnyKind[] = {{"type", Need::required},
                              {"id", Need::required},
                              {"name", Need::required},
                              {"input", Need::required},
                              {"result", Need::optional},
                              {"state", Need::required},
                              {"permission", Need::optional},
                              {"suggestions", Need::defaulted},
                              {"subagent_tool_count", Need::required},
                              {"answers", Need::defaulted},
                              {"background", Need::defaulted},
                              {"subagent", Need::defaulted, &records::subagent_progress_shape},
                              {"text", Need::required},
                              {"attachments", Need::required},
                              {"at", Need::required},
                              {"error", Need::required},
                              {"summary", Need::required},
                              {"status", Need::required},
                              {"title", Need::required},
                              {"message", Need::optional},
                              {"options", Need::required},
                              {"confirm", Need::defaulted},
                              {"answer", Need::optional},
                              {"duration_ms", Need::required},
                              {"cost", Need::optional}};

using namespace records;

void write(std::string& out, const SavedItem::User& u) {
  key(out, "text");
  put(out, u.text);
  key(out, "attachments");
  out += '[';
  for (std::size_t i = 0; i < u.attachments.size(); ++i) {
    if (i) out += ',';
    put(out, u.attachments[i]);
  }
  out += ']';
  key(out, "at");
  put(out, u.at);
}

void write(std::string& out, const SavedItem::Assistant& a, records::TextSplices* splices) {
  key(out, "text");
  put(out, a.text, splices);
}

void write(std::string& out, const SavedItem::Tool& t, records::TextSplices* splices) {
  key(out, "id");
  put(out, t.id);
  key(out, "name");
  put(out, t.name);
  key(out, "input");
  put_value(out, t.input, 3);  // the thread, its items, this item
  key(out, "result");
  if (t.result)
    put(out, *t.result, splices);
  else
    out += "null";
  key(out, "state");
  put(out, t.state);
  key(out, "permission");
  put(out, t.permission);
  if (!t.suggestions.empty()) {
    key(out, "suggestions");
    out += '[';
    for (std::size_t i = 0; i < t.suggestions.size(); ++i) {
      if (i) out += ',';
      put_value(out, t.suggestions[i], 4);
    }
    out += ']';
  }
  key(out, "subagent_tool_count");
  put(out, t.subagent_tool_count);
  if (t.answers) {
    key(out, "answers");
    out += '[';
    for (std::size_t i = 0; i < t.answers->size(); ++i) {
      if (i) out += ',';
      put(out, (*t.answers)[i]);
    }
    out += ']';
  }
  if (t.background) {
    key(out, "background");
    put(out, *t.background);
  }
  if (t.subagent) {
    key(out, "subagent");
    t.subagent->serialize(out);
  }
}

void write(std::string& out, const SavedItem::Notice& n) {
  key(out, "error");
  put(out, n.error);
  key(out, "text");
  put(out, n.text);
}

void write(std::string& out, const SavedItem::TaskEvent& e) {
  key(out, "summary");
  put(out, e.summary);
  key(out, "status");
  put(out, e.status);
}

void write(std::string& out, const SavedItem::Question& q) {
  key(out, "title");
  put(out, q.title);
  key(out, "message");
  put(out, q.message);
  key(out, "options");
  out += '[';
  for (std::size_t i = 0; i < q.options.size(); ++i) {
    if (i) out += ',';
    put(out, q.options[i]);
  }
  out += ']';
  key(out, "confirm");
  put(out, q.confirm);
  key(out, "answer");
  put(out, q.answer);
}

void write(std::string& out, const SavedItem::TurnEnd& e) {
  key(out, "duration_ms");
  put(out, e.duration_ms);
  key(out, "cost");
  if (e.cost)
    json::append_double(out, *e.cost);  // null when not finite
  else
    out += "null";
  key(out, "at");
  put(out, e.at);
}

Status read_fields(Value& v, std::size_t kind, SavedItem::Kind& out, std::size_t first) {
  const Shape& shape = kSavedItemShapes[kind];
  switch (kind) {
    case 0: {
      auto& u = out.emplace<SavedItem::User>();
      return read_struct(
          v, shape,
          [&](std::size_t i, Value& f) -> Status {
            switch (i) {
              case 0: return take(f, u.text);
              case 1: return take(f, u.attachments);
              default: return take(f, u.at);
            }
          },
          first);
    }
    case 1: {
      auto& a = out.emplace<SavedItem::Assistant>();
      return read_struct(
          v, shape,
          [&](std::size_t, Value& f) -> Status { return take(f, a.text); }, first);
    }
    case 2: {
      auto& t = out.emplace<SavedItem::Tool>();
      return read_struct(
          v, shape,
          [&](std::size_t i, Value& f) -> Status {
            switch (i) {
              case 0: return take(f, t.id);
              case 1: return take(f, t.name);
              case 2: return take(f, t.input);
              case 3: return take(f, t.result);
              case 4: return take(f, t.state);
              case 5: return take(f, t.permission);
              case 6: return take(f, t.suggestions);
              case 7: return take(f, t.subagent_tool_count);
              case 8: return take(f, t.answers);
              case 9: return take(f, t.background);
              default: return take(f, t.subagent);
            }
          },
          first);
    }
    case 3: {
      auto& n = out.emplace<SavedItem::Notice>();
      return read_struct(
          v, shape, [&](std::size_t i, Value& f) -> Status { return i == 0 ? take(f, n.error) : take(f, n.text); },
          first);
    }
    case 4: {
      auto& e = out.emplace<SavedItem::TaskEvent>();
      return read_struct(
          v, shape, [&](std::size_t i, Value& f) -> Status { return i == 0 ? take(f, e.summary) : take(f, e.status); },
          first);
    }
    case 5: {
      auto& q = out.emplace<SavedItem::Question>();
      return read_struct(
          v, shape,
          [&](std::size_t i, Value& f) -> Status {
            switch (i) {
              case 0: return take(f, q.title);
              case 1: return take(f, q.message);
              case 2: return take(f, q.options);
              case 3: return take(f, q.confirm);
              default: return take(f, q.answer);
            }
          },
          first);
    }
    default: {
      auto& e = out.emplace<SavedItem::TurnEnd>();
      return read_struct(
          v, shape,
          [&](std::size_t i, Value& f) -> Status {
            switch (i) {
              case 0: return take(f, e.duration_ms);
              case 1: return take(f, e.cost);
              default: return take(f, e.at);
            }
          },
          first);
    }
  }
}

}  // namespace

std::string_view SavedItem::tag() const { return kSavedItemTags[kind.index()]; }

void SavedItem::serialize(std::string& out, records::TextSplices* splices) const {
  out += "{\"type\":";
  put(out, tag());
  std::visit(
      [&](const auto& k) {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, Assistant> || std::is_same_v<K, Tool>)
          write(out, k, splices);
        else
          write(out, k);
      },
      kind);
  out += '}';
}

std::string SavedItem::serialize() const {
  std::string out;
  serialize(out);
  return out;
}

records::Status take(json::Value& v, SavedItem& out) {
  std::size_t kind = 0;
  if (v.is_object()) {
    auto tag = v.find("type");
    if (tag == v.end()) return fault(json::missing_field("type"));
    if (Status s = take_tag(*tag, kSavedItemTags, kind)) return within(std::move(s), "type");
    return read_fields(v, kind, out.kind, 0);
  }
  if (v.is_array()) {
    if (v.empty()) return fault(json::missing_field("type"));
    if (Status s = take_tag(v[0], kSavedItemTags, kind)) return within(std::move(s), std::size_t{0});
    return read_fields(v, kind, out.kind, 1);
  }
  return fault(json::invalid_type(v, "internally tagged enum SavedItem"));
}

records::Status take(json::Value& v, std::vector<SavedItem>& out) { return records::take_list(v, out); }

void serialize_items(std::string& out, const std::vector<SavedItem>& items, records::TextSplices* splices) {
  out += '[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ',';
    items[i].serialize(out, splices);
  }
  out += ']';
}

SavedItem restore_saved_item(SavedItem item) {
  auto keep_or = [](std::string& text, std::initializer_list<std::string_view> kept, std::string_view other) {
    for (auto k : kept)
      if (text == k) return;
    text = std::string(other);
  };
  if (auto* t = std::get_if<SavedItem::Tool>(&item.kind)) {
    keep_or(t->state, {"done"}, "error");
    if (t->permission) keep_or(*t->permission, {"allowed", "denied"}, "cancelled");
    if (t->background) keep_or(*t->background, {"completed", "failed"}, "stopped");
    if (!t->subagent && is_subagent_tool_name(t->name)) t->subagent = SubagentProgress{};
  } else if (auto* e = std::get_if<SavedItem::TaskEvent>(&item.kind)) {
    if (e->status == "pending") e->status = "running";
    keep_or(e->status, {"running", "completed", "failed"}, "stopped");
  } else if (auto* q = std::get_if<SavedItem::Question>(&item.kind)) {
    if (!q->answer) q->answer = "No answer";
  }
  return item;
}

constexpr records::Shape records::saved_item_shape{"internally tagged enum SavedItem", kSavedItemAnyKind};

QC_DEFINE_RECORD_READERS(SavedItem, records::saved_item_shape)

}  // namespace qc
