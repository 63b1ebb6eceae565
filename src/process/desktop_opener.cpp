#include "process/desktop_opener.h"

#include <QtCore/QProcess>
#include <cstdlib>

#include "process/program_path.h"

namespace qc::process {

bool open_on_desktop(const std::string& target, OpenerStreams streams, std::optional<std::string_view> path_value) {
  if (target.empty() || target.front() == '-') return false;
  const auto program = find_program("xdg-open", path_value);
  if (!program) return false;
  QProcess opener;
  opener.setProgram(QString::fromStdString(*program));
  opener.setArguments({QString::fromStdString(target)});
  if (streams == OpenerStreams::Null) {
    opener.setStandardInputFile(QProcess::nullDevice());
    opener.setStandardOutputFile(QProcess::nullDevice());
    opener.setStandardErrorFile(QProcess::nullDevice());
  }
  // Detached: Qt's double fork hands the opener to init, so no thread has to wait for it.
  return opener.startDetached();
}

namespace {
std::optional<std::string_view> desktop_search_path() {
  const char* path = std::getenv("PATH");
  return path ? std::optional<std::string_view>(path) : std::nullopt;
}
}  // namespace

void xdg_open(const std::string& target) { open_on_desktop(target, OpenerStreams::Inherit, desktop_search_path()); }

void xdg_open_silently(const std::string& target) {
  open_on_desktop(target, OpenerStreams::Null, desktop_search_path());
}

}  // namespace qc::process
