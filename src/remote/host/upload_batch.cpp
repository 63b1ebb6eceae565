#include "remote/host/upload_batch.h"

#include <QtCore/QByteArray>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <set>
#include <string>

namespace qc::remote {
namespace fs = std::filesystem;
namespace {

std::optional<std::string> decode_padded_base64(const std::string& data) {
  if (data.size() % 4 != 0) return std::nullopt;
  auto decoded = QByteArray::fromBase64Encoding(
      QByteArray::fromRawData(data.data(), static_cast<qsizetype>(data.size())), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;
  return std::string(decoded.decoded.constData(), static_cast<std::size_t>(decoded.decoded.size()));
}

// The upload's file name: the last component of what the client called it.
std::optional<std::string> upload_file_name(const std::string& name) {
  if (name.find('\0') != std::string::npos) return std::nullopt;
  const std::string last = fs::path(name).filename().string();
  if (last.empty() || last == "." || last == "..") return std::nullopt;
  return last;
}

// "name.ext", then "name (2).ext", "name (3).ext", … for the names this batch already holds.
std::string unused_name(const std::string& name, const std::set<std::string>& taken) {
  if (!taken.count(name)) return name;
  const fs::path p(name);
  const std::string stem = p.stem().string();
  const std::string ext = p.extension().string();
  for (int n = 2;; ++n) {
    std::string candidate = stem + " (" + std::to_string(n) + ")" + ext;
    if (!taken.count(candidate)) return candidate;
  }
}

std::uint64_t batch_seed() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = since.count() < 0 ? 0 : std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  return static_cast<std::uint64_t>(::getpid()) ^ static_cast<std::uint64_t>(ms);
}

std::string hex(std::uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(v));
  return buf;
}

// A folder no other message uses: mkdir is atomic, so a name taken by an earlier batch (two
// messages in one millisecond) moves on to the next number.
std::optional<fs::path> make_batch_folder(const fs::path& uploads) {
  std::error_code ec;
  fs::create_directories(uploads, ec);
  if (!fs::is_directory(uploads, ec)) return std::nullopt;
  const std::uint64_t seed = batch_seed();
  for (std::uint64_t i = 0; i < 4096; ++i) {
    fs::path folder = uploads / hex(seed + i);
    if (::mkdir(folder.c_str(), 0700) == 0) return folder;
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

bool write_new_file(int dir, const std::string& name, const std::string& bytes) {
  const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      ::unlinkat(dir, name.c_str(), 0);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return ::close(fd) == 0;
}

}  // namespace

std::vector<fs::path> save_uploads(const std::vector<Upload>& uploads, const std::optional<fs::path>& data_dir) {
  std::vector<fs::path> paths;
  if (uploads.empty() || !data_dir) return paths;
  const auto folder = make_batch_folder(*data_dir / "uploads");
  if (!folder) return paths;
  const int dir = ::open(folder->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return paths;
  std::set<std::string> taken;
  for (const Upload& upload : uploads) {
    const auto name = upload_file_name(upload.name);
    if (!name) continue;
    const auto bytes = decode_padded_base64(upload.data);
    if (!bytes) continue;
    const std::string file = unused_name(*name, taken);
    if (!write_new_file(dir, file, *bytes)) continue;
    taken.insert(file);
    paths.push_back(*folder / file);
  }
  ::close(dir);
  return paths;
}

}  // namespace qc::remote
