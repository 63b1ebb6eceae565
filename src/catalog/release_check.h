#pragma once
// The newest published version of an agent program: the npm registry's latest document of the
// Claude Rido and Pi packages, the forge's latest release of jcode.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "core/provider.h"
#include "process/environment.h"

namespace qc::catalog {

inline constexpr const char* kClaudePackage = "@anthropic-ai/claude-code";
inline constexpr const char* kPiPackage = "@earendil-works/pi-coding-agent";
inline constexpr const char* kForgeApiBase = "https://api.github.com";

struct ReleaseSources {
  // The registry npm is configured with; none without npm, and then Claude and Pi are not checked.
  std::optional<std::string> npm_registry;
  std::string forge_api_base = kForgeApiBase;
  // The owner of jcode's repository; not known, so jcode is not checked.
  std::optional<std::string> jcode_owner;
  std::chrono::milliseconds limit{10'000};
};

// Where the release check of a kind asks; none when it cannot ask (see ReleaseSources).
std::optional<std::string> release_url(Provider kind, const ReleaseSources& sources);
// One check, without the reuse below; none on any failure, which is not reported.
std::optional<std::string> latest_release(Provider kind, const ReleaseSources& sources);

// What `npm config get registry` reports, or none without npm (or when it fails or hangs).
std::optional<std::string> npm_configured_registry(const process::Environment& env, std::chrono::milliseconds limit);

// npm's registry as `ask` gives it, kept in `file` for a day: asking npm costs a start of node at
// every release check. A file older than that, unreadable or holding no URL is asked again; an
// answer of none is not kept.
std::optional<std::string> remembered_npm_registry(const std::filesystem::path& file,
                                                   const std::function<std::optional<std::string>()>& ask,
                                                   std::filesystem::file_time_type now = std::filesystem::file_time_type::clock::now());

// The release checks of the program. An answer younger than an hour is reused, so a probe every
// few minutes does not ask the registry every time. Thread-safe: probes of several instances
// check at once.
class ReleaseChecker {
 public:
  using Clock = std::chrono::steady_clock;
  // `sources` is asked at the first check and kept (looking npm up runs a program).
  explicit ReleaseChecker(std::function<ReleaseSources()> sources, std::function<Clock::time_point()> now = Clock::now);

  // The sources of this machine: npm's registry, the forge API's constant base.
  static ReleaseSources machine_sources();

  std::optional<std::string> latest_release(Provider kind);

 private:
  struct Answer {
    std::string version;
    Clock::time_point at;
  };
  std::mutex mutex_;
  std::function<ReleaseSources()> find_sources_;
  std::function<Clock::time_point()> now_;
  std::optional<ReleaseSources> sources_;
  std::map<std::string, Answer> answers_;  // by URL
};

inline constexpr std::chrono::hours kReleaseAnswerReuse{1};

}  // namespace qc::catalog
