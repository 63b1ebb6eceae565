// jcode's probe: a short session over its stdio API, asked for its runtime information.
#include "catalog/jcode_routes.h"
#include "catalog/json_members.h"
#include "catalog/probe.h"
#include "catalog/probe_process.h"

namespace qc::catalog {

namespace {

// The request's own members first, then "v" and "id".
std::string request_line(json::Value request, int id) {
  request["v"] = 1;
  request["id"] = id;
  return request.dump();
}

std::string hello() {
  json::Value r = json::Value::object();
  r["req"] = "hello";
  r["min_version"] = 1;
  r["max_version"] = 1;
  r["client"] = "quorline-code/0.1.6";
  return request_line(std::move(r), 1);
}

std::string create_session(const std::string& folder) {
  json::Value r = json::Value::object();
  r["req"] = "create_session";
  r["working_dir"] = folder;
  return request_line(std::move(r), 2);
}

std::string runtime_info(const json::Value& session_id) {
  json::Value r = json::Value::object();
  r["req"] = "get_runtime_info";
  r["session_id"] = session_id;
  return request_line(std::move(r), 3);
}

}  // namespace

ProbeOutcome probe_jcode(const ProviderInstance& instance, const ProbeContext& context) {
  auto filter = [](json::Value&& value) -> std::pair<std::optional<json::Value>, bool> {
    return {std::move(value), true};
  };
  auto started = detail::start_probe_process(instance, context, {"--no-update", "api", "--stdio"}, false, filter);
  if (auto* status = std::get_if<ProbeStatus>(&started)) return *status;
  auto& probe = std::get<detail::ProbeProcess>(started);
  std::string folder = "/tmp";
  if (auto tmp = context.env.get("TMPDIR"); tmp && !tmp->empty()) folder = *tmp;
  if (!probe.child->write_line(hello()) || !probe.child->write_line(create_session(folder))) {
    probe.finish();
    return detail::write_failure();
  }

  std::optional<json::Value> answer;
  const auto deadline = detail::ValueChannel::Clock::now() + context.limits.jcode;
  while (!answer) {
    auto value = probe.channel->pop_until(deadline, context.cancelled.get());
    if (!value) break;
    const auto event = reply::text(reply::member(*value, "ev"));
    if (!event) continue;
    if (*event == "error") {
      probe.finish();
      return ProbeStatus::failed(reply::text(reply::member(*value, "message")).value_or("unknown error"));
    }
    if (*event == "attached") {
      if (!probe.child->write_line(runtime_info(reply::at(*value, {"session", "session_id"})))) {
        probe.finish();
        return detail::write_failure();
      }
    } else if (*event == "runtime_info" && reply::count(reply::member(*value, "reply_to")) == 3u) {
      answer = std::move(value);
    }
  }
  probe.finish();
  if (!answer) return ProbeStatus::failed("jcode didn't list its models");
  ProbeData data = read_jcode_runtime_info(instance.id, *answer);
  data.version = probe_instance_version(instance, context);
  return data;
}

}  // namespace qc::catalog
