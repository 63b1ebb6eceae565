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

// Copies the open file `in` to a new file `to` with the given bits, synced; `to` must not exist.
std::error_code copy_file(int in, const std::filesystem::path& to, mode_t mode) {
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (out < 0) return last_os_error();
  std::error_code error;
  char buf[65536];
  if (::lseek(in, 0, SEEK_SET) < 0) error = last_os_error();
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
  if (error) ::unlink(to.c_str());
  return error;
}

class StoreErrors final : public std::error_category {
 public:
  const char* name() const noexcept override { return "qc-store"; }
  std::string message(int) const override { return "the link does not lead to a regular file"; }
};

// Where a write of `target` through links goes: the end of its chain of links, or the target
// itself when it is no link. A missing end is fine; the write creates it.
std::error_code resolve_links(const std::filesystem::path& target, std::filesystem::path& end) {
  std::filesystem::path at = target;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0) {
      if (errno != ENOENT) return last_os_error();
      end = at;
      return {};
    }
    if (!S_ISLNK(st.st_mode)) {
      // What sits at the target's own name is left to the rename, as without links; a file
      // reached through a link is replaced only when it is a regular one (never a device).
      if (hop > 0 && !S_ISREG(st.st_mode)) return not_a_regular_file_error();
      end = at;
      return {};
    }
    std::error_code error;
    std::filesystem::path next = std::filesystem::read_symlink(at, error);
    if (error) return error;
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  return {ELOOP, std::generic_category()};
}

// A new temporary file at `tmp`. Whatever sits at that name is the leftover of a write that did
// not finish, or planted there: it is removed, never written through (a link there could lead
// anywhere), and the file is made with O_EXCL so that nothing can be slipped in meanwhile.
int create_temporary(const std::filesystem::path& tmp, mode_t mode, std::error_code& error) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) {
      error = last_os_error();
      return -1;
    }
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  error = last_os_error();
  return -1;
}

}  // namespace

std::filesystem::path temporary_path(const std::filesystem::path& target) {
  std::filesystem::path tmp = target;
  tmp.replace_extension(".json.tmp");
  return tmp;
}

std::error_code not_a_regular_file_error() {
  static const StoreErrors category;
  return {1, category};
}

std::error_code write_atomically(const std::filesystem::path& target, std::string_view bytes,
                                 const WriteOptions& options) {
  return write_atomically(
      target, [bytes](const PieceSink& put) { return put(bytes), true; }, options);
}

std::error_code write_atomically(const std::filesystem::path& target, const StreamedBytes& bytes,
                                 const WriteOptions& options) {
  const std::filesystem::path folder = target.parent_path();
  std::error_code error;
  if (!folder.empty()) {
    std::filesystem::create_directories(folder, error);
    if (error) return error;
  }
  std::filesystem::path destination = target;
  if (options.through_link) {
    if (auto resolve_error = resolve_links(target, destination)) return resolve_error;
  }
  // Beside the file that is replaced, so that the rename stays within one file system.
  const std::filesystem::path tmp = temporary_path(destination);
  const mode_t mode = options.private_file ? 0600 : 0666;
  int fd = create_temporary(tmp, mode, error);
  if (fd < 0) return error;
  // Owner read and write even under a stricter umask.
  if (options.private_file && ::fchmod(fd, 0600) != 0) error = last_os_error();
  bool replace = true;
  if (!error) {
    replace = bytes([&](std::string_view piece) {
      error = write_all(fd, piece);
      return !error;
    });
  }
  // Without the sync a crash soon after the rename can leave an empty or partial file.
  if (!error && replace && ::fsync(fd) != 0) error = last_os_error();
  if (::close(fd) != 0 && !error) error = last_os_error();
  if (!error && replace && ::rename(tmp.c_str(), destination.c_str()) != 0) error = last_os_error();
  if (error || !replace) {
    // A half-written file is of no use, and a private one holds secrets.
    ::unlink(tmp.c_str());
    return error;
  }
  sync_folder(destination.parent_path());
  return {};
}

std::string SaveFailure::text() const { return "couldn't save " + path.string() + ": " + error; }

FileWriter::FileWriter(std::filesystem::path target, WriteOptions options)
    : target_(std::move(target)), options_(options) {}

std::error_code FileWriter::write(std::string bytes, std::uint64_t version) {
  return write_content(std::move(bytes), version);
}

std::error_code FileWriter::write(StreamedBytes bytes, std::uint64_t version) {
  return write_content(std::move(bytes), version);
}

std::error_code FileWriter::write_content(Content bytes, std::uint64_t version) {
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
  Content content;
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
  if (!error) {
    if (const auto* whole = std::get_if<std::string>(&content))
      error = write_atomically(target_, std::string_view(*whole), options_);
    else
      error = write_atomically(target_, std::get<StreamedBytes>(content), options_);
  }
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
  // Anything but a regular file holds nothing to keep; the entry may have become a FIFO or a
  // device since it was loaded, which must not be opened.
  struct stat st {};
  if (::stat(target_.c_str(), &st) != 0) return errno == ENOENT ? std::error_code() : last_os_error();
  if (!S_ISREG(st.st_mode)) return {};
  int in = ::open(target_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (in < 0) return errno == ENOENT ? std::error_code() : last_os_error();
  std::error_code error;
  if (::fstat(in, &st) != 0) {
    error = last_os_error();
  } else if (S_ISREG(st.st_mode)) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    error = std::make_error_code(std::errc::file_exists);
    for (int attempt = 0; attempt < 100 && error == std::errc::file_exists; ++attempt) {
      std::filesystem::path kept = target_;
      kept += ".rejected-" + std::to_string(ms + attempt);
      // The kept file is never more readable than the original.
      error = copy_file(in, kept, st.st_mode & 0777);
    }
  }
  ::close(in);
  return error;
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
