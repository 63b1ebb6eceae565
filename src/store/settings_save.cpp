#include "store/settings_save.h"

#include <mutex>

#include "store/atomic_file.h"

namespace qc::settings_save {

namespace {

// Owner-only: the file holds link and hub keys. Dotfile managers link settings.json into a
// folder of their own; the link stays and its file is replaced.
constexpr WriteOptions kPrivate{.private_file = true, .through_link = true};

std::mutex g_mutex;  // guards the failure below
std::optional<settings_store::SaveError> g_last_error;

}  // namespace

void keep_before_first_write(const std::filesystem::path& path) { file_writer(path, kPrivate).keep_rejected(); }

void save(const Settings& settings, std::uint64_t generation) {
  const auto path = settings_path();
  if (!path) return;  // no place for the file: the change lives in memory only
  // The shared writer serialises the writes of settings.json and drops a copy older than one
  // already written, so the file always ends up holding the latest record.
  const std::error_code error = file_writer(*path, kPrivate).write(settings.serialize(), generation);
  std::lock_guard lock(g_mutex);
  if (error) {
    const SaveFailure failure{*path, error.message()};
    report_line(failure.text());
    g_last_error = settings_store::SaveError{path->string(), failure.error};
  } else {
    g_last_error.reset();
  }
}

std::optional<settings_store::SaveError> last_error() {
  std::lock_guard lock(g_mutex);
  return g_last_error;
}

void reset() {
  std::lock_guard lock(g_mutex);
  g_last_error.reset();
}

}  // namespace qc::settings_save
