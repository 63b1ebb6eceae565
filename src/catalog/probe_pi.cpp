// Pi's probe: its model list in RPC mode, then its version.
#include "catalog/json_members.h"
#include "catalog/probe.h"
#include "catalog/probe_process.h"

namespace qc::catalog {

ProbeOutcome probe_pi(const ProviderInstance& instance, const ProbeContext& context) {
  auto filter = [](json::Value&& value) -> std::pair<std::optional<json::Value>, bool> {
    if (reply::text(reply::member(value, "id")) != "models") return {std::nullopt, true};
    return {std::move(value), false};
  };
  auto started = detail::start_probe_process(instance, context, {"--mode", "rpc", "--no-session"}, false, filter);
  if (auto* status = std::get_if<ProbeStatus>(&started)) return *status;
  auto& probe = std::get<detail::ProbeProcess>(started);
  if (!probe.child->write_line(R"({"id":"models","type":"get_available_models"})")) {
    probe.finish();
    return detail::write_failure();
  }
  auto answer =
      probe.channel->pop_until(detail::ValueChannel::Clock::now() + context.limits.pi, context.cancelled.get());
  probe.finish();

  if (!answer) return ProbeStatus::failed("pi didn't list its models");
  if (reply::flag(reply::member(*answer, "success")) != true) {
    return ProbeStatus::failed(reply::text(reply::member(*answer, "error")).value_or("unknown error"));
  }
  ProbeData data;
  if (const auto& models = reply::at(*answer, {"data", "models"}); models.is_array()) {
    for (const auto& element : models)
      if (auto model = read_pi_model(instance.id, element)) data.models.push_back(std::move(*model));
  }
  data.version = probe_instance_version(instance, context);
  return data;
}

}  // namespace qc::catalog
