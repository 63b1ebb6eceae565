#include "ui/settings/connections_page.h"

namespace qc::ui {

SettingsPageEntry connections_page_entry() {
  SettingsPageEntry page;
  page.id = "connections";
  page.title = "Connections";
  page.icon = "icons/link-2.svg";
  page.place = 80;
  page.content_width = 1024;
  page.search = {
      {.id = "connections-environment", .title = "This machine", .keywords = "connections server remote access pairing code key port allow network", .order = 730},
      {.id = "remote-environments", .title = "Environments", .keywords = "add pair backend host code devices remote connect", .order = 740},
  };
  page.commands = {{.label = "Allow remote connections", .section = "Connections", .order = 270}};
  return page;
}

}  // namespace qc::ui
