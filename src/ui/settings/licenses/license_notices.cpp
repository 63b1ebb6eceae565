#include "ui/settings/licenses/license_notices.h"

#include <QtCore/QFile>
#include <QtCore/QString>

namespace qc::licenses {
namespace {

constexpr std::string_view kTableKind = "Library package";

std::string resource_text(const char* path) {
  QFile file(QString::fromLatin1(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

std::string lower(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size())).toLower().toStdString();
}

}  // namespace

// The program's own build links the generated table, whose definition wins over this one.
__attribute__((weak)) std::string_view built_package_table() { return {}; }

std::vector<LicenseNotice> package_table_notices(std::string_view table) {
  std::vector<LicenseNotice> out;
  while (!table.empty()) {
    const auto end = table.find('\n');
    std::string_view line = table.substr(0, end);
    table = end == std::string_view::npos ? std::string_view() : table.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with('#')) continue;
    const QString trimmed = QString::fromUtf8(line.data(), qsizetype(line.size())).trimmed();
    if (trimmed.isEmpty()) continue;
    std::string_view fields[4];
    std::string_view rest = line;
    for (int i = 0; i < 4; ++i) {
      const auto tab = rest.find('\t');
      fields[i] = rest.substr(0, tab);
      if (tab == std::string_view::npos) {
        rest = {};
        for (int j = i + 1; j < 4; ++j) fields[j] = {};
        break;
      }
      rest = rest.substr(tab + 1);
    }
    LicenseNotice notice;
    notice.name = std::string(fields[0]) + " " + std::string(fields[1]);
    notice.license = std::string(fields[2]);
    notice.source = std::string(fields[3]);
    notice.text = "Licensed under " + notice.license +
                  ". The full licence text is in the package's copyright file and ships with its source.";
    notice.kind = kTableKind;
    out.push_back(std::move(notice));
  }
  return out;
}

std::vector<LicenseNotice> license_notices(std::string_view table) {
  std::vector<LicenseNotice> out = {
      {"Geist, Geist Mono and Geist Pixel", "OFL-1.1", "https://github.com/vercel/geist-font",
       resource_text(":/licenses/fonts/OFL.txt"), "Fonts"},
      {"Lucide", "ISC", "https://github.com/lucide-icons/lucide", resource_text(":/licenses/icons/LICENSE"), "Icons"},
      {"Claude Rido", "See repository", "",
       "Not bundled. Quorline Rido runs the claude CLI you install; its own terms apply.", "Optional tool"},
      {"Pi", "See repository", "",
       "Not bundled. Quorline Rido runs the pi CLI you install; its own license applies.", "Optional tool"},
      {"jcode", "See repository", "", "Not bundled. Quorline Rido runs the jcode CLI you install; its own license applies.",
       "Optional tool"},
      {"agent-browser", "See repository", "",
       "Not bundled. The browser panel runs the agent-browser CLI you install; its own license applies.",
       "Optional tool"},
      {"expo-device-hub", "MIT", "",
       "Not bundled. Once you turn on the device hub, Quorline Rido installs this npm package and runs it to stream "
       "simulators and emulators; its own license applies.",
       "Optional tool"},
      {"agent-device", "MIT", "",
       "Not bundled. Once you allow agent device access, Quorline Rido installs this npm package for agents to drive "
       "devices; its own license applies.",
       "Optional tool"},
      {"OpenH264", "BSD-2-Clause", "https://github.com/cisco/openh264",
       "Cisco's H.264 codec decodes the Android Emulator's video in the Device panel.", "Compiled in"},
  };
  std::vector<LicenseNotice> packages = package_table_notices(table);
  out.insert(out.end(), std::make_move_iterator(packages.begin()), std::make_move_iterator(packages.end()));
  return out;
}

bool opens_as_source(std::string_view address) {
  return address.starts_with("https://") || address.starts_with("http://");
}

std::string license_query(std::string_view typed) {
  return QString::fromUtf8(typed.data(), qsizetype(typed.size())).trimmed().toLower().toStdString();
}

bool license_matches(const LicenseNotice& notice, const std::string& query) {
  if (query.empty()) return true;
  return lower(notice.name).find(query) != std::string::npos || lower(notice.license).find(query) != std::string::npos;
}

}  // namespace qc::licenses
