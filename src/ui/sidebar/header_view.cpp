#include "ui/sidebar/header_view.h"

namespace qc::sidebar {

void dress_scope_choice(ScopeChoice& c, bool any_remote) {
  const bool project = c.project >= 0;
  c.folder_shown = !project;
  c.badge_shown = project;
  c.pill_shown = project && any_remote;
  c.settings_shown = project;
  c.settings_tooltip = project ? QStringLiteral("Project settings for ") + c.label : QString();
  c.face = c.highlighted ? tone(u"hover_veil") : Tone{};
  c.hover_face = c.highlighted ? tone(u"hover_veil") : tone(u"hover_veil", 0.5);
}

}  // namespace qc::sidebar
