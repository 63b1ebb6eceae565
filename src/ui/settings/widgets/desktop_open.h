#pragma once
// Hands a folder or a web address to the desktop's opener (xdg-open found on PATH), with its
// standard streams closed; nothing is reported when it fails. Only what reads as a URL reaches
// it ("file://…", "http(s)://…"), so it can never read as an option.
#include <QtCore/QString>

#include <filesystem>
#include <optional>

namespace qc::jobs {
class Jobs;
}

namespace qc::ui {

// The file:// URL of an absolute folder; none for a relative one.
std::optional<QString> folder_url(const std::filesystem::path& folder);
// Whether the text is an http or https address.
bool is_web_url(const QString& text);

// Looks the opener up and starts it on a long job; a target that is neither a file:// URL nor a
// web address is dropped. The opener is started detached, so it is reaped by the system.
void open_with_desktop(jobs::Jobs& jobs, const QString& target);
// The same, at once, on the calling thread.
void open_with_desktop_now(const QString& target);

}  // namespace qc::ui
