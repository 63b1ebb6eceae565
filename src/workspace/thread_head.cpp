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

// The items' text inside `text`, or none.
std::optional<std::string_view> items_text(od::parser& parser, std::string_view text) {
  od::document doc;
  if (parser.iterate(text.data(), text.size(), text.size() + json::read_padding).get(doc)) return std::nullopt;
  od::object top;
  if (doc.get_object().get(top)) return std::nullopt;
  std::optional<std::string_view> found;
  for (auto field : top) {
    std::string_view key;
    if (field.unescaped_key().get(key)) return std::nullopt;
    if (key != "items") continue;
    if (found) return std::nullopt;  // the whole reader judges a repeated key
    od::array items;
    std::string_view raw;
    if (field.value().get_array().get(items) || items.raw_json().get(raw)) return std::nullopt;
    found = raw;
  }
  // Text after the object stays in what the record reader reads next, which refuses it.
  return found;
}

}  // namespace

std::optional<ThreadHead> read_thread_head(std::string_view text) {
  // A parser of its own: its buffers are as large as the file but only the few pages the walk
  // touches are ever made, and nothing is held once the file is read.
  od::parser parser;
  const std::optional<std::string_view> found = items_text(parser, text);
  if (!found) return std::nullopt;
  const std::string_view items_json = *found;

  ThreadHead head;
  // The items lie inside the text, so the padding after the text is past them too.
  const std::size_t begin = std::size_t(items_json.data() - text.data());
  const std::size_t end = begin + items_json.size();
  od::document items_doc;
  if (parser.iterate(items_json.data(), items_json.size(), text.size() + json::read_padding - begin)
          .get(items_doc))
    return std::nullopt;
  od::array items;
  if (items_doc.get_array().get(items) || !scan_items(items, head.items)) return std::nullopt;

  std::string rest;
  rest.reserve(text.size() - items_json.size() + 2);
  rest.append(text.substr(0, begin)).append("[]").append(text.substr(end));
  auto parsed = SavedThread::parse(rest);
  if (!parsed) return std::nullopt;
  head.record = std::move(*parsed.value);
  return head;
}

}  // namespace qc
