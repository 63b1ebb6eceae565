#pragma once
// The sidebar header as its view draws it: the search field's marks, the project-scope button
// with its picker's choices, the new-thread button, and the id of the list below.

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QString>

#include "ui/sidebar/row_parts.h"

namespace qc::sidebar {

struct SidebarHeaderView {
  Q_GADGET
  QML_VALUE_TYPE(sidebarHeaderView)
  Q_PROPERTY(QString listName MEMBER list_name)
  Q_PROPERTY(bool searchPlaceholder MEMBER search_placeholder)
  Q_PROPERTY(bool clearShown MEMBER clear_shown)
  Q_PROPERTY(bool projectButtons MEMBER project_buttons)
  Q_PROPERTY(bool scoped MEMBER scoped)
  Q_PROPERTY(bool unscoped MEMBER unscoped)
  Q_PROPERTY(QString scopeMonogram MEMBER scope_monogram)
  Q_PROPERTY(int scopeColorIndex MEMBER scope_color_index)
  Q_PROPERTY(QString scopeTooltip MEMBER scope_tooltip)
  Q_PROPERTY(qc::sidebar::Tone scopeFace MEMBER scope_face)
  Q_PROPERTY(qc::sidebar::Tone scopeHoverFace MEMBER scope_hover_face)
  Q_PROPERTY(bool pickerOpen MEMBER picker_open)
  Q_PROPERTY(bool scopePlaceholder MEMBER scope_placeholder)
  Q_PROPERTY(bool noScopeMatch MEMBER no_scope_match)
  Q_PROPERTY(double newThreadOpacity MEMBER new_thread_opacity)
  Q_PROPERTY(QString newThreadTooltip MEMBER new_thread_tooltip)
 public:
  QString list_name;  // "threads", "thread-search-results" or "legacy-threads"
  bool search_placeholder = true, clear_shown = false;
  bool project_buttons = false;          // scope and add project, once there is a project
  bool scoped = false, unscoped = true;  // the scope's badge, or the folder button
  QString scope_monogram;
  int scope_color_index = 0;
  QString scope_tooltip;
  Tone scope_face, scope_hover_face;  // the scope's badge is lit while its picker is open
  bool picker_open = false;
  bool scope_placeholder = true, no_scope_match = false;
  double new_thread_opacity = 1;
  QString new_thread_tooltip;
  bool operator==(const SidebarHeaderView&) const = default;
};

// A choice of the scope picker: all projects (project -1) or one project.
struct ScopeChoice {
  Q_GADGET
  QML_VALUE_TYPE(scopeChoice)
  Q_PROPERTY(int project MEMBER project)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(bool folderShown MEMBER folder_shown)
  Q_PROPERTY(bool badgeShown MEMBER badge_shown)
  Q_PROPERTY(QString monogram MEMBER monogram)
  Q_PROPERTY(int colorIndex MEMBER color_index)
  Q_PROPERTY(bool pillShown MEMBER pill_shown)
  Q_PROPERTY(QString pill MEMBER pill)
  Q_PROPERTY(bool settingsShown MEMBER settings_shown)
  Q_PROPERTY(QString settingsTooltip MEMBER settings_tooltip)
  Q_PROPERTY(bool highlighted MEMBER highlighted)
  Q_PROPERTY(qc::sidebar::Tone face MEMBER face)
  Q_PROPERTY(qc::sidebar::Tone hoverFace MEMBER hover_face)
 public:
  int project = -1;
  QString label;
  bool folder_shown = false, badge_shown = false;
  QString monogram;
  int color_index = 0;
  bool pill_shown = false;
  QString pill;  // the machine, or "Local", once any project is remote
  bool settings_shown = false;
  QString settings_tooltip;
  bool highlighted = false;
  Tone face, hover_face;
  bool operator==(const ScopeChoice&) const = default;
};
// Fills what the choice shows from its project and label; `any_remote`: some project is remote.
void dress_scope_choice(ScopeChoice& choice, bool any_remote);

}  // namespace qc::sidebar
