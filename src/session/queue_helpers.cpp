#include "session/queue_helpers.h"

#include "text/text_cut.h"
#include "text/utf8.h"

namespace qc {

FirstQueued take_first_queued(bool mirrors_host, std::vector<QueuedMessage>& queue) {
  if (mirrors_host) return {FirstQueued::Kind::ForwardToHost, std::nullopt};
  if (queue.empty()) return {FirstQueued::Kind::Nothing, std::nullopt};
  QueuedMessage first = std::move(queue.front());
  queue.erase(queue.begin());
  return {FirstQueued::Kind::Send, std::move(first)};
}

std::string attachment_display_name(const std::filesystem::path& path) {
  // Trailing separators and "." components don't end a name: "a/b/" and "a/b/." name "b".
  std::filesystem::path p = path;
  while (p.has_relative_path() && (p.filename().empty() || p.filename() == ".") && p.has_parent_path() &&
         p.parent_path() != p)
    p = p.parent_path();
  const std::filesystem::path name = p.filename();
  if (name.empty() || name == "." || name == "..") return text::utf8_lossy(path.native());
  return text::utf8_lossy(name.native());
}

std::string attachment_names(const std::vector<std::filesystem::path>& paths) {
  std::string out;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (i) out += ", ";
    out += attachment_display_name(paths[i]);
  }
  return out;
}

std::string attach_failure_notice(std::string_view name, std::string_view reason) {
  std::string text = "Couldn't attach ";
  text += name;
  text += ": ";
  text += reason;
  return text;
}

bool device_tools_offered(const std::filesystem::path& folder, const DeviceToolChecks& checks) {
  if (!checks.agent_device_access_for || !checks.agent_device_access_for(folder)) return false;
  return checks.any_platform_available && checks.any_platform_available();
}

}  // namespace qc
