#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace qc {

// The whole content of a regular file (a symbolic link is followed), or none when there is no
// such file or it cannot be read. Anything else at the path (a folder, a FIFO, a device, a
// socket) is refused without being opened, so a FIFO without a writer never blocks the caller.
// The string has room for `spare` more bytes beyond the content (for readers that read past it).
// `error`, when given, is set when a regular file is there but could not be read (permission
// denied and the like), and cleared otherwise.
std::optional<std::string> read_whole_file(const std::filesystem::path& path, std::size_t spare = 0,
                                           std::error_code* error = nullptr);

}  // namespace qc
