#include "store/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <map>
#include <memory>

namespace qc {
namespace {

std::error_code last_os_error() { return {errno, std::generic_category()}; }

// Writes all of `bytes` to `fd`, going on after short writes and interruptions.
std::error_code write_all(int fd, std::string_view bytes) {
  const char* at = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, at, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return last_os_error();
    }
    at += n;
    left -= static_cast<std::size_t>(n);
  }
  return {};
}

void sync_folder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the rename itself has happened
  ::close(fd);
}

// Copies `from` to a new file `to` with the given bits, synced; `to` must not exist.
std::error_code copy_file(const std::filesystem::path& from, const std::filesystem::path& to, mode_t mode) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return last_os_error();
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (out < 0) {
    auto e = last_os_error();
    ::close(in);
    return e;
  }
  std::error_code error;
  char buf[65536];
  while (!error) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = last_os_error();
    } else if (n == 0) {
      break;
    } else {
      error = write_all(out, std::string_view(buf, static_cast<std::size_t>(n)));
    }
  }
  if (!error && ::fsync(out) != 0) error = last_os_error();
  if (::close(out) != 0 && !error) error = last_os_error();
  ::close(in);
  if (error) ::unlink(to.c_str());
  return error;
}

}  // namespace

std::filesystem::path temporary_path(const std::filesystem::path& target) {
  std::filesystem::path tmp = target;
  tmp.replace_extension(".json.tmp");
  return tmp;
}

std::error_code write_atomically(const std::filesystem::path& target, std::string_view bytes,
                                 const WriteOptions& options) {
  const std::filesystem::path folder = target.parent_path();
  std::error_code error;
  if (!folder.empty()) {
    std::filesystem::create_directories(folder, error);
    if (error) return error;
  }
  const std::filesystem::path tmp = temporary_path(target);
  const mode_t mode = options.private_file ? 0600 : 0666;
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return last_os_error();
  // A temporary file left by an earlier run keeps its old bits; a private one must not.
  if (options.private_file && ::fchmod(fd, 0600) != 0) error = last_os_error();
  if (!error) error = write_all(fd, bytes);
  // Without the sync a crash soon after the rename can leave an empty or partial file.
  if (!error && ::fsync(fd) != 0) error = last_os_error();
  if (::close(fd) != 0 && !error) error = last_os_error();
  if (error) return error;
  if (::rename(tmp.c_str(), target.c_str()) != 0) return last_os_error();
  sync_folder(folder);
  return {};
}

std::string SaveFailure::text() const { return "couldn't save " + path.string() + ": " + error; }

void report_line(std::string_view line) {
  std::string out = "quorline-code: ";
  out += line;
  out += '\n';
  const char* at = out.data();
  std::size_t left = out.size();
  while (left > 0) {
    ssize_t n = ::write(STDERR_FILENO, at, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    at += n;
    left -= static_cast<std::size_t>(n);
  }
}

FileWriter::FileWriter(std::filesystem::path target, WriteOptions options)
    : target_(std::move(target)), options_(options) {}

std::error_code FileWriter::write(std::string bytes, std::uint64_t version) {
  std::uint64_t ticket;
  {
    std::lock_guard lock(state_);
    if (version != 0 && version < latest_version_) return {};
    if (version != 0) latest_version_ = version;
    ticket = ++next_ticket_;
    latest_ticket_ = ticket;
    pending_ = std::move(bytes);
  }
  std::lock_guard io(io_);
  std::string content;
  bool keep = false;
  {
    std::lock_guard lock(state_);
    // A later state arrived while this one waited: that call writes it.
    if (latest_ticket_ != ticket || !pending_) return {};
    content = std::move(*pending_);
    pending_.reset();
    keep = keep_rejected_;
  }
  std::error_code error;
  if (keep) error = keep_rejected_copy();
  if (!error) error = write_atomically(target_, content, options_);
  std::lock_guard lock(state_);
  if (keep && !error) keep_rejected_ = false;
  if (error)
    failure_ = SaveFailure{target_, error.message()};
  else
    failure_.reset();
  return error;
}

std::error_code FileWriter::remove() {
  {
    std::lock_guard lock(state_);
    latest_ticket_ = ++next_ticket_;  // writes still waiting are older than the removal
    pending_.reset();
  }
  std::lock_guard io(io_);
  if (::unlink(target_.c_str()) != 0 && errno != ENOENT) return last_os_error();
  return {};
}

void FileWriter::keep_rejected() {
  std::lock_guard lock(state_);
  keep_rejected_ = true;
}

std::optional<SaveFailure> FileWriter::last_failure() const {
  std::lock_guard lock(state_);
  return failure_;
}

void FileWriter::set_failure(std::string error) {
  std::lock_guard lock(state_);
  failure_ = SaveFailure{target_, std::move(error)};
}

std::error_code FileWriter::keep_rejected_copy() {
  struct stat st {};
  if (::stat(target_.c_str(), &st) != 0) return errno == ENOENT ? std::error_code() : last_os_error();
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path kept = target_;
    kept += ".rejected-" + std::to_string(ms + attempt);
    // The kept file is never more readable than the original.
    auto error = copy_file(target_, kept, st.st_mode & 0777);
    if (error != std::errc::file_exists) return error;
  }
  return std::make_error_code(std::errc::file_exists);
}

FileWriter& file_writer(const std::filesystem::path& target, WriteOptions options) {
  static std::mutex mutex;
  static std::map<std::filesystem::path, std::unique_ptr<FileWriter>> writers;
  std::lock_guard lock(mutex);
  auto& slot = writers[target.lexically_normal()];
  if (!slot) slot = std::make_unique<FileWriter>(target, options);
  return *slot;
}

}  // namespace qc
