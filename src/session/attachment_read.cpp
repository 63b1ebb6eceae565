#include "session/attachment_read.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "session/queue_helpers.h"
#include "text/utf8.h"

namespace qc {
namespace {

std::string megabytes(std::uintmax_t bytes) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", std::round(static_cast<double>(bytes) / 1048576.0 * 10.0) / 10.0);
  return buf;
}

std::string over_limit(std::uintmax_t bytes) {
  return "it is " + megabytes(bytes) + " MB, over the 5 MB limit for images";
}

}  // namespace

bool needs_reading(const std::vector<std::filesystem::path>& attachments) {
  for (const auto& p : attachments)
    if (image_media_type(p)) return true;
  return false;
}

TurnAttachments read_turn_attachments(const std::vector<std::filesystem::path>& attachments) {
  TurnAttachments out;
  for (const auto& path : attachments) {
    const auto media_type = image_media_type(path);
    if (!media_type) {
      out.files.push_back(text::utf8_lossy(path.native()));
      continue;
    }
    const std::string name = attachment_display_name(path);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
      out.notices.push_back(attach_failure_notice(name, ec.message()));
      continue;
    }
    if (size > kMaxAgentImageBytes) {
      out.notices.push_back(attach_failure_notice(name, over_limit(size)));
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      out.notices.push_back(attach_failure_notice(name, std::strerror(errno)));
      continue;
    }
    // One byte past the limit tells a file that grew since it was measured.
    std::string bytes(static_cast<std::size_t>(kMaxAgentImageBytes) + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
      out.notices.push_back(attach_failure_notice(name, std::strerror(errno)));
      continue;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > kMaxAgentImageBytes) {
      out.notices.push_back(attach_failure_notice(name, over_limit(bytes.size())));
      continue;
    }
    out.images.push_back({std::string(*media_type), encode_base64(bytes)});
  }
  return out;
}

std::string with_attached_files(std::string text, const std::vector<std::string>& files) {
  if (files.empty()) return text;
  if (!text.empty()) text += "\n\n";
  text += "Attached files:";
  for (const auto& f : files) text += "\n- " + f;
  return text;
}

}  // namespace qc
