#include "usage/session_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "jobs/jobs.h"

namespace qc::usage {

namespace {

bool changed_since(const struct stat& st, clock::UtcTime since) {
  const clock::UtcTime changed{static_cast<std::int64_t>(st.st_mtim.tv_sec), static_cast<std::uint32_t>(st.st_mtim.tv_nsec)};
  return changed >= since;
}

bool jsonl_name(std::string_view name) {
  const auto dot = name.rfind('.');
  return dot != std::string_view::npos && dot != 0 && name.substr(dot + 1) == "jsonl";
}

}  // namespace

std::vector<std::filesystem::path> list_session_files(const std::filesystem::path& root, clock::UtcTime since) {
  std::vector<std::filesystem::path> files;
  std::vector<std::filesystem::path> folders{root};
  while (!folders.empty()) {
    const std::filesystem::path folder = std::move(folders.back());
    folders.pop_back();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) continue;
    const int fd = ::dirfd(dir);
    while (dirent* entry = ::readdir(dir)) {
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      struct stat st {};
      if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (S_ISDIR(st.st_mode)) {
        folders.push_back(folder / entry->d_name);
        continue;
      }
      if (!jsonl_name(name)) continue;
      // A link counts by what it points to, as its metadata and time are read through it.
      if (S_ISLNK(st.st_mode) && ::fstatat(fd, entry->d_name, &st, 0) != 0) continue;
      // Only regular files: a FIFO would block its reader, a device never end.
      if (!S_ISREG(st.st_mode)) continue;
      if (changed_since(st, since)) files.push_back(folder / entry->d_name);
    }
    ::closedir(dir);
  }
  return files;
}

bool for_each_line(const std::filesystem::path& path, const std::function<void(std::string_view)>& line) {
  // Opening never waits (a FIFO put in the file's place would wait for a writer); what is not a
  // regular file is not read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  // The file as long as it was when opened: one that grows as it is read costs no more.
  std::uint64_t left = std::min(static_cast<std::uint64_t>(std::max<off_t>(st.st_size, 0)), kMaxFileBytes);
  std::unique_ptr<char[]> buffer(new char[kReadBuffer]);
  std::string pending;   // the start of a line that goes on in the next read
  bool skipping = false; // the line under way is longer than kMaxLine
  while (left > 0) {
    const ssize_t got = ::read(fd, buffer.get(), static_cast<std::size_t>(std::min<std::uint64_t>(kReadBuffer, left)));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // the end, or a read error that ends the file
    left -= static_cast<std::uint64_t>(got);
    std::string_view chunk(buffer.get(), static_cast<std::size_t>(got));
    while (!chunk.empty()) {
      const auto end = chunk.find('\n');
      const std::string_view piece = chunk.substr(0, end);
      if (end == std::string_view::npos) {
        if (!skipping && pending.size() + piece.size() <= kMaxLine)
          pending.append(piece);
        else {
          skipping = true;
          pending.clear();
        }
        break;
      }
      chunk.remove_prefix(end + 1);
      if (skipping) {
        skipping = false;
      } else if (pending.empty()) {
        line(piece);
      } else if (pending.size() + piece.size() <= kMaxLine) {
        pending.append(piece);
        line(pending);
      }
      pending.clear();
    }
  }
  ::close(fd);
  if (!skipping && !pending.empty()) line(pending);
  return true;
}

ParseChunks parse_chunks(std::size_t files, unsigned processors) {
  ParseChunks c;
  c.threads = processors == 0 ? 4 : std::min<std::size_t>(processors, 8);
  c.chunk = std::max<std::size_t>(1, (files + c.threads - 1) / c.threads);
  c.count = (files + c.chunk - 1) / c.chunk;
  return c;
}

void run_file_chunks(jobs::Jobs& jobs, const std::vector<std::filesystem::path>& files, const ParseChunks& chunks,
                     const std::function<void(std::size_t, const std::filesystem::path&)>& file) {
  auto chunk = [&](std::size_t c) {
    const std::size_t end = std::min(files.size(), (c + 1) * chunks.chunk);
    for (std::size_t i = c * chunks.chunk; i < end; ++i) file(c, files[i]);
  };
  if (chunks.count <= 1) {
    if (chunks.count == 1) chunk(0);
    return;
  }
  // On threads of their own: files being read never hold the pool's threads, which save threads.
  jobs.background_for(chunks.count, chunk);
}

}  // namespace qc::usage
