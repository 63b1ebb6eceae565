#include "workspace/thread_head.h"

#include <simdjson.h>

#include <string>

#include "json/json.h"
#include "text/white_space.h"
#include "workspace/delegation_links.h"

namespace qc {

namespace {

namespace od = simdjson::ondemand;

static_assert(json::read_padding >= simdjson::SIMDJSON_PADDING);

bool scan_items(od::array items, ItemsSummary& out) {
  for (auto element : items) {
    od::object item;
    if (element.get_object().get(item)) return false;
    std::string_view type;
    if (item.find_field_unordered("type").get_string().get(type)) return false;
    const std::size_t index = out.count++;
    if (type == "user") {
      out.last_turn_failed = false;
      if (out.has_first_message) continue;
      std::string_view text;
      if (!item.find_field_unordered("text").get_string().get(text) && !text::is_blank(text)) {
        out.has_first_message = true;
        continue;
      }
      od::array attachments;
      bool empty = true;
      if (!item.find_field_unordered("attachments").get_array().get(attachments) &&
          !attachments.is_empty().get(empty) && !empty)
        out.has_first_message = true;
    } else if (type == "notice") {
      bool error = false;
      if (!item.find_field_unordered("error").get_bool().get(error) && error) out.last_turn_failed = true;
    } else if (type == "turn_end") {
      out.any_turn_end = true;
    } else if (type == "tool") {
      std::string_view name;
      if (item.find_field_unordered("name").get_string().get(name) || !is_delegate_task_call(name)) continue;
      std::string_view result;
      if (item.find_field_unordered("result").get_string().get(result)) continue;
      if (auto child = child_thread_id_in_result(result)) out.delegations.emplace_back(index, std::move(*child));
    }
  }
  return true;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::optional<ThreadHead> read_thread_head(std::string_view text) {
  // A parser of its own: its buffers are as large as the file but only the few pages the walk
  // touches are ever made, and nothing is held once the file is read.
  od::parser parser;
  od::document doc;
  if (parser.iterate(text.data(), text.size(), text.size() + json::read_padding).get(doc)) return std::nullopt;
  od::object top;
  if (doc.get_object().get(top)) return std::nullopt;
  ThreadHead head;
  const char* begin = nullptr;  // the items' "[" and what follows their "]"
  const char* after = nullptr;
  for (auto field : top) {
    std::string_view key;
    if (field.unescaped_key().get(key)) return std::nullopt;
    if (key != "items") continue;
    if (begin) return std::nullopt;  // the whole reader judges a repeated key
    od::value value;
    if (field.value().get(value)) return std::nullopt;
    begin = value.raw_json_token().data();
    od::array items;
    if (value.get_array().get(items)) return std::nullopt;
    if (!scan_items(items, head.items) || doc.current_location().get(after)) return std::nullopt;
  }
  if (!begin) return std::nullopt;
  // One walk of the text: where the items end is where the walk stands after them. Anything but
  // "[...]" there means the walk was misread, and the whole reader takes the file.
  const char* last = after;
  while (last > begin && is_space(last[-1])) --last;
  if (*begin != '[' || last <= begin || last[-1] != ']' || after > text.data() + text.size()) return std::nullopt;

  const std::size_t from = std::size_t(begin - text.data());
  const std::size_t to = std::size_t(after - text.data());
  std::string rest;
  rest.reserve(text.size() - (to - from) + 2 + json::read_padding);  // read in place
  rest.append(text.substr(0, from)).append("[]").append(text.substr(to));
  auto parsed = SavedThread::parse_padded(rest);
  if (!parsed) return std::nullopt;
  head.record = std::move(*parsed.value);
  return head;
}

ItemsSummary summarize_items(const std::vector<SavedItem>& items) {
  // The same rules as the walk over the file's text above, item for item.
  ItemsSummary out;
  for (const SavedItem& item : items) {
    const std::size_t index = out.count++;
    if (const auto* user = std::get_if<SavedItem::User>(&item.kind)) {
      out.last_turn_failed = false;
      if (!out.has_first_message && (!text::is_blank(user->text) || !user->attachments.empty()))
        out.has_first_message = true;
    } else if (const auto* notice = std::get_if<SavedItem::Notice>(&item.kind)) {
      if (notice->error) out.last_turn_failed = true;
    } else if (std::holds_alternative<SavedItem::TurnEnd>(item.kind)) {
      out.any_turn_end = true;
    } else if (const auto* tool = std::get_if<SavedItem::Tool>(&item.kind)) {
      if (!tool->result || !is_delegate_task_call(tool->name)) continue;
      if (auto child = child_thread_id_in_result(tool->result->view()))
        out.delegations.emplace_back(index, std::move(*child));
    }
  }
  return out;
}

}  // namespace qc
