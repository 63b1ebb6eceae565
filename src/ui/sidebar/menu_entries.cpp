#include "ui/sidebar/menu_entries.h"

#include "ui/sidebar/legacy_project_menu.h"

namespace qc::sidebar {

ProjectMenuEntryView project_menu_entry_view(const ProjectMenuEntry& e) {
  ProjectMenuEntryView v;
  v.command = int(e.command);
  v.label = QString::fromStdString(e.label);
  for (const ProjectMenuItem& i : e.items)
    v.items.push_back({QString::fromStdString(i.label), int(i.project), !i.disabled});
  v.single = v.items.size() == 1;
  if (v.single) {
    v.project = v.items.front().project;
    v.enabled = v.items.front().enabled;
  }
  v.label_tone = e.tinted ? tone(u"danger_text") : tone(u"text_primary");
  if (e.tinted) {
    v.icon = QStringLiteral("trash");
    v.icon_tone = tone(u"danger_text");
  } else if (e.command == ProjectCommand::Settings) {
    v.icon = QStringLiteral("settings-2");
    v.icon_tone = tone(u"text_muted");
  }
  return v;
}

}  // namespace qc::sidebar
