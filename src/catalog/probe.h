#pragma once
// A probe: the instance's agent program started for a few seconds in a machine mode, asked what
// it offers, and stopped. Blocking: it runs on a long-job thread, never on the UI thread.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "agents/core/agent_program.h"
#include "catalog/catalog_entry.h"
#include "catalog/probe_readers.h"
#include "process/child_process.h"

namespace qc::catalog {

// Every step is bounded, so a hung program never keeps its instance from being probed again.
struct ProbeLimits {
  std::chrono::milliseconds claude{25'000};
  std::chrono::milliseconds pi{30'000};
  std::chrono::milliseconds jcode{45'000};
  // A node program such as Pi loads all of itself to print its version, which takes seconds of
  // processor time: on a loaded machine tens of seconds. Only a hung one takes a minute.
  std::chrono::milliseconds version{60'000};
};

struct ProbeRequest {
  ProviderInstance instance;
  bool check_updates = false;  // the update_checks setting when the probe started
};

// A successful probe's data, or the status to show (Missing, or Failed with its text).
using ProbeOutcome = std::variant<ProbeData, ProbeStatus>;

struct ProbeReport {
  ProbeOutcome outcome;
  std::optional<std::string> latest_version;
};

// What a probe needs of its surroundings.
struct ProbeContext {
  process::Environment env = process::Environment::current();
  agents::SecretsLoader secrets;  // empty: the store's secrets file
  ProbeLimits limits;
  // Set when the owner goes (the program quits): a waiting probe stops at once.
  std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
  // The release check of a kind (release_check.h); none: no check.
  std::function<std::optional<std::string>(Provider)> latest_release;
};

// The probe of the instance's kind, then the release check when asked for.
ProbeReport run_probe(const ProbeRequest& request, const ProbeContext& context);

ProbeOutcome probe_claude(const ProviderInstance& instance, const ProbeContext& context);
ProbeOutcome probe_pi(const ProviderInstance& instance, const ProbeContext& context);
ProbeOutcome probe_jcode(const ProviderInstance& instance, const ProbeContext& context);

// The program run with "--version" in the workbench's own folder, the version number of its
// output (standard error when standard output names none);
// none when it fails to run or does not end within `limit` (it is then killed).
std::optional<std::string> probe_version(const process::Command& command, std::chrono::milliseconds limit,
                                         const std::atomic<bool>* cancelled = nullptr);
// The version of a fresh command for the instance.
std::optional<std::string> probe_instance_version(const ProviderInstance& instance, const ProbeContext& context);
// The first word that, without its leading "v"s, is dot-separated decimal numbers (at least two).
std::optional<std::string> parse_version_text(std::string_view text);

}  // namespace qc::catalog
