#include "catalog/release_check.h"

#include <condition_variable>
#include <fstream>
#include <iterator>

#include "catalog/http_get.h"
#include "catalog/json_members.h"
#include "process/child_process.h"
#include "store/dirs.h"
#include "text/white_space.h"

namespace qc::catalog {

namespace {

std::string without_trailing_slashes(std::string base) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

}  // namespace

std::optional<std::string> release_url(Provider kind, const ReleaseSources& sources) {
  switch (kind) {
    case Provider::Claude:
    case Provider::Pi:
      if (!sources.npm_registry) return std::nullopt;
      // The package name goes in as it is, "@" and "/" unescaped, as the registry expects.
      return without_trailing_slashes(*sources.npm_registry) + "/" +
             (kind == Provider::Claude ? kClaudePackage : kPiPackage) + "/latest";
    case Provider::Jcode:
      if (!sources.jcode_owner) return std::nullopt;
      return without_trailing_slashes(sources.forge_api_base) + "/repos/" + *sources.jcode_owner +
             "/jcode/releases/latest";
  }
  return std::nullopt;
}

std::optional<std::string> latest_release(Provider kind, const ReleaseSources& sources) {
  auto url = release_url(kind, sources);
  if (!url) return std::nullopt;
  HttpHeaders headers;
  if (kind == Provider::Jcode) headers.emplace_back("Accept", "application/vnd.github+json");
  auto body = http_get_json(*url, headers, sources.limit);
  if (!body) return std::nullopt;
  auto parsed = json::read(*body, {.duplicates = json::Duplicates::last_wins});
  if (!parsed) return std::nullopt;
  auto version = reply::text(reply::member(*parsed.value, kind == Provider::Jcode ? "tag_name" : "version"));
  if (!version) return std::nullopt;
  if (kind == Provider::Jcode) {
    std::size_t v = 0;
    while (v < version->size() && (*version)[v] == 'v') ++v;
    version->erase(0, v);
  }
  return version;
}

std::optional<std::string> npm_configured_registry(const process::Environment& env, std::chrono::milliseconds limit) {
  process::Command command{"npm", {"config", "get", "registry"}, env, {}};
  struct Collected {
    std::mutex mutex;
    std::condition_variable changed;
    std::string output;
    std::optional<process::ExitStatus> exit;
  };
  auto collected = std::make_shared<Collected>();
  process::SpawnOptions options;
  options.stdin_mode = process::Stdio::Null;
  options.stderr_mode = process::Stdio::Null;
  options.thread_prefix = "npm";
  process::OutputHandlers handlers;
  handlers.on_stdout = [collected](std::string&& line) {
    std::lock_guard lock(collected->mutex);
    if (collected->output.empty() && !text::trim(line).empty()) collected->output = text::trim(line);
    return true;
  };
  handlers.on_exit = [collected](const process::ExitStatus& status) {
    std::lock_guard lock(collected->mutex);
    collected->exit = status;
    collected->changed.notify_all();
  };
  auto child = process::ChildProcess::spawn(command, options, std::move(handlers));
  if (!child) return std::nullopt;
  std::unique_lock lock(collected->mutex);
  if (!collected->changed.wait_for(lock, limit, [&] { return collected->exit.has_value(); })) {
    lock.unlock();
    (*child)->kill();
    return std::nullopt;
  }
  const std::string& out = collected->output;
  if (!collected->exit->success() || (out.rfind("https://", 0) != 0 && out.rfind("http://", 0) != 0))
    return std::nullopt;
  return out;
}

std::optional<std::string> remembered_npm_registry(const std::filesystem::path& file,
                                                   const std::function<std::optional<std::string>()>& ask,
                                                   std::filesystem::file_time_type now) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(file, error);
  if (!error && now - written < std::chrono::hours(24) && now >= written) {
    std::ifstream in(file);
    const std::string read(std::istreambuf_iterator<char>(in), {});
    const std::string kept(text::trim(read));
    if (kept.rfind("https://", 0) == 0 || kept.rfind("http://", 0) == 0) return kept;
  }
  auto registry = ask();
  if (!registry) return registry;
  std::filesystem::create_directories(file.parent_path(), error);
  const auto temporary = file.string() + ".tmp";
  if (std::ofstream out(temporary); out << *registry << '\n' && out.flush()) {
    out.close();
    std::filesystem::rename(temporary, file, error);
  }
  return registry;
}

ReleaseChecker::ReleaseChecker(std::function<ReleaseSources()> sources, std::function<Clock::time_point()> now)
    : find_sources_(std::move(sources)), now_(std::move(now)) {}

ReleaseSources ReleaseChecker::machine_sources() {
  ReleaseSources sources;
  auto ask = [&sources] { return npm_configured_registry(process::Environment::current(), sources.limit); };
  const auto cache = cache_dir();
  sources.npm_registry = cache ? remembered_npm_registry(*cache / "npm-registry", ask) : ask();
  return sources;
}

std::optional<std::string> ReleaseChecker::latest_release(Provider kind) {
  ReleaseSources sources;
  std::optional<std::string> url;
  {
    std::lock_guard lock(mutex_);
    if (!sources_) sources_ = find_sources_();
    sources = *sources_;
    url = release_url(kind, sources);
    if (!url) return std::nullopt;
    if (auto found = answers_.find(*url); found != answers_.end() && now_() - found->second.at < kReleaseAnswerReuse)
      return found->second.version;
  }
  // Outside the lock: the request may take its whole time limit.
  auto version = catalog::latest_release(kind, sources);
  if (version) {
    std::lock_guard lock(mutex_);
    answers_[*url] = {*version, now_()};
  }
  return version;
}

}  // namespace qc::catalog
