// Claude Rido's probe: its answers to "initialize" and "get_usage" in stream-json mode.
#include "catalog/json_members.h"
#include "catalog/probe.h"
#include "catalog/probe_process.h"

namespace qc::catalog {

namespace {

std::string control_request_line(const char* id, const char* subtype) {
  json::Value line = json::Value::object();
  line["type"] = "control_request";
  line["request_id"] = id;
  json::Value request = json::Value::object();
  request["subtype"] = subtype;
  line["request"] = std::move(request);
  return line.dump();
}

struct Answer {
  bool answered = false;  // answered or refused
  std::optional<json::Value> reply;
};

}  // namespace

ProbeOutcome probe_claude(const ProviderInstance& instance, const ProbeContext& context) {
  auto filter = [](json::Value&& value) -> std::pair<std::optional<json::Value>, bool> {
    if (reply::text(reply::member(value, "type")) != "control_response") return {std::nullopt, true};
    return {reply::member(value, "response"), true};
  };
  auto started = detail::start_probe_process(instance, context,
                                             {"-p", "--input-format", "stream-json", "--output-format", "stream-json",
                                              "--verbose", "--no-session-persistence"},
                                             true, filter);
  if (auto* status = std::get_if<ProbeStatus>(&started)) return *status;
  auto& probe = std::get<detail::ProbeProcess>(started);
  if (!probe.child->write_line(control_request_line("probe-init", "initialize")) ||
      !probe.child->write_line(control_request_line("probe-usage", "get_usage"))) {
    probe.finish();
    return detail::write_failure();
  }

  Answer init, usage;
  const auto deadline = detail::ValueChannel::Clock::now() + context.limits.claude;
  while (!(init.answered && usage.answered)) {
    auto value = probe.channel->pop_until(deadline, context.cancelled.get());
    if (!value) break;
    const auto id = reply::text(reply::member(*value, "request_id"));
    Answer* answer = id == "probe-init" ? &init : id == "probe-usage" ? &usage : nullptr;
    if (!answer) continue;
    answer->answered = true;
    if (reply::text(reply::member(*value, "subtype")) == "success") answer->reply = reply::member(*value, "response");
  }
  probe.finish();

  if (init.reply) {
    ProbeData data = read_claude_initialize_reply(instance.id, *init.reply);
    data.usage = keep_usage_reply(std::move(usage.reply));
    return data;
  }
  // The last complaint on standard error says why; the reader has drained it once the program ended.
  probe.channel->wait_closed(detail::ValueChannel::Clock::now() + std::chrono::seconds(2));
  std::lock_guard lock(probe.stderr_tail->mutex);
  if (!probe.stderr_tail->line.empty()) return ProbeStatus::failed(probe.stderr_tail->line);
  return ProbeStatus::failed("Claude Rido didn't answer");
}

}  // namespace qc::catalog
