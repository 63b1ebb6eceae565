#include "session/link_uploads.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "agents/core/agent_image.h"
#include "session/queue_helpers.h"

namespace qc {

LinkUploads read_link_uploads(const std::vector<std::filesystem::path>& attachments) {
  LinkUploads out;
  for (const auto& path : attachments) {
    const std::string name = attachment_display_name(path);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
      out.notices.push_back(attach_failure_notice(name, ec.message()));
      continue;
    }
    if (over_link_attachment_limit(size)) {
      out.notices.push_back(attach_failure_notice(name, kOverLinkLimitReason));
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      out.notices.push_back(attach_failure_notice(name, std::strerror(errno)));
      continue;
    }
    // The size measured is what is sent, even when the file grows meanwhile.
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
      out.notices.push_back(attach_failure_notice(name, std::strerror(errno)));
      continue;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    out.uploads.push_back({name, encode_base64(bytes)});
  }
  return out;
}

}  // namespace qc
