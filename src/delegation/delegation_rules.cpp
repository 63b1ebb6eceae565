#include "delegation/delegation_rules.h"

#include <cmath>
#include <limits>

#include "session/session.h"
#include "text/text_cut.h"
#include "text/utf8.h"

namespace qc {

std::string_view task_status_name(int status_code) {
  switch (status_code) {
    case 0:
      return "running";
    case 1:
      return "waiting_for_user";
    case 2:
      return "completed";
    case 3:
      return "failed";
    case 4:
      return "cancelled";
    default:
      return "interrupted";
  }
}

std::optional<std::string> task_summary(const Session& child) {
  constexpr std::size_t kLimit = 40000;
  for (auto it = child.items.rbegin(); it != child.items.rend(); ++it) {
    const auto* assistant = it->as<item::Assistant>();
    if (!assistant || text::is_blank(assistant->text)) continue;
    std::string text = assistant->text.str();
    if (text.size() > kLimit) {
      std::size_t cut = kLimit;
      // Back up to a character boundary: never end inside a UTF-8 sequence.
      while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
      text.resize(cut);
      text += "\n\n[Cut short; task_status has the same text. The subagent's thread has the rest.]";
    }
    return text;
  }
  return std::nullopt;
}

json::Value task_status_record(const Session& child, int status_code, bool wait_timed_out) {
  json::Value record = json::Value::object();
  record["taskId"] = child.id;
  record["childThreadId"] = child.id;
  record["title"] = child.title;
  record["status"] = std::string(task_status_name(status_code));
  record["providerInstanceId"] = child.instance;
  if (child.active_model)
    record["model"] = *child.active_model;
  else if (child.model)
    record["model"] = *child.model;
  else
    record["model"] = nullptr;
  if (auto summary = task_summary(child))
    record["summary"] = std::move(*summary);
  else
    record["summary"] = nullptr;
  record["waitTimedOut"] = wait_timed_out;
  return record;
}

std::chrono::milliseconds delegation_wait_duration(const json::Value& arguments, Provider caller) {
  using std::chrono::milliseconds;
  milliseconds duration(600'000);
  if (arguments.is_object()) {
    auto it = arguments.find("timeoutMs");
    if (it != arguments.end() && it->is_number()) {
      const double x = it->get<double>();
      if (x > 0) {
        constexpr double kMax = static_cast<double>(std::numeric_limits<milliseconds::rep>::max());
        duration = x >= kMax ? milliseconds::max() : milliseconds(static_cast<milliseconds::rep>(std::floor(x)));
      }
    }
  }
  milliseconds ceiling(1'800'000);
  if (caller == Provider::Pi) ceiling = milliseconds(270'000);
  if (caller == Provider::Jcode) ceiling = milliseconds(100'000);
  return ceiling < duration ? ceiling : duration;
}

json::Value orchestrator_capabilities_json(const Session& caller, const std::vector<CapabilityInstance>& usable) {
  json::Value current = json::Value::object();
  current["providerInstanceId"] = caller.instance;
  current["model"] = caller.model ? json::Value(*caller.model) : json::Value(nullptr);
  current["activeModel"] = caller.active_model ? json::Value(*caller.active_model) : json::Value(nullptr);

  json::Value instances = json::Value::array();
  for (const auto& instance : usable) {
    json::Value entry = json::Value::object();
    entry["providerInstanceId"] = instance.id;
    entry["kind"] = std::string(wire_name(instance.kind));
    entry["name"] = text::is_blank(instance.name) ? std::string(label(instance.kind)) : instance.name;
    json::Value models = json::Value::array();
    for (const auto& model : instance.models) {
      json::Value m = json::Value::object();
      m["id"] = model.id;
      m["name"] = model.name;
      m["detail"] = model.detail;
      models.push_back(std::move(m));
    }
    entry["models"] = std::move(models);
    instances.push_back(std::move(entry));
  }

  json::Value answer = json::Value::object();
  answer["current"] = std::move(current);
  answer["providerInstances"] = std::move(instances);
  answer["tools"] = json::Value::array({"delegate_task", "task_status", "task_cancel", "orchestrator_capabilities"});
  return answer;
}

std::string delegated_title(const std::optional<std::string>& given, std::string_view task) {
  if (given && !text::is_blank(*given)) return std::string(text::trim(*given));
  return std::string(text::cut_chars(text::first_nonblank_line(task), 200));
}

std::optional<std::string> delegated_agent_label(bool same_instance_and_model, std::string_view instance_name,
                                                 Provider kind, const std::optional<std::string>& model) {
  if (same_instance_and_model) return std::nullopt;
  std::string text = text::is_blank(instance_name) ? std::string(label(kind)) : std::string(instance_name);
  if (model) text += " \xC2\xB7 " + *model;
  return text;
}

std::optional<std::string> trimmed_string_arg(const json::Value& arguments, std::string_view key) {
  if (!arguments.is_object()) return std::nullopt;
  auto it = arguments.find(std::string(key));
  if (it == arguments.end() || !it->is_string()) return std::nullopt;
  std::string_view trimmed = text::trim(it->get_ref<const std::string&>());
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

}  // namespace qc
