#include "ui/settings/widgets/desktop_open.h"

#include <QtCore/QUrl>

#include "jobs/jobs.h"
#include "process/desktop_opener.h"

namespace qc::ui {

std::optional<QString> folder_url(const std::filesystem::path& folder) {
  if (!folder.is_absolute()) return std::nullopt;
  return QUrl::fromLocalFile(QString::fromStdString(folder.lexically_normal().string())).toString(QUrl::FullyEncoded);
}

bool is_web_url(const QString& text) {
  const QUrl url(text, QUrl::StrictMode);
  return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) &&
         !url.host().isEmpty();
}

namespace {
bool desktop_target_allowed(const QString& target) {
  if (is_web_url(target)) return true;
  const QUrl url(target, QUrl::StrictMode);
  return url.isValid() && url.isLocalFile() && std::filesystem::path(url.toLocalFile().toStdString()).is_absolute();
}
}  // namespace

void open_with_desktop_now(const QString& target) {
  if (desktop_target_allowed(target)) process::xdg_open_silently(target.toStdString());
}

void open_with_desktop(jobs::Jobs& jobs, const QString& target) {
  if (!desktop_target_allowed(target)) return;
  jobs.run_long("desktop-opener", [target] { open_with_desktop_now(target); });
}

}  // namespace qc::ui
