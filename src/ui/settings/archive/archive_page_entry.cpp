#include "ui/settings/archive/archive_page.h"

namespace qc::ui {

SettingsPageEntry archive_page_entry() {
  SettingsPageEntry page;
  page.id = "archive";
  page.title = "Archive";
  page.icon = "icons/archive.svg";
  page.place = 90;
  page.search = {
      {.id = "archive", .title = "Archived threads", .keywords = "restore reopen settled deleted history projects unarchive", .order = 750},
  };
  page.commands = {{.label = "Archived threads", .section = "Archive", .order = 290}};
  page.make = [](const modules::ModuleHost&) -> std::unique_ptr<SettingsPage> { return std::make_unique<ArchivePage>(); };
  return page;
}

QString archive_badge(std::size_t archived) { return archived > 0 ? QString::number(archived) : QString(); }

}  // namespace qc::ui
