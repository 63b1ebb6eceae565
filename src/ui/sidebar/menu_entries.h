#pragma once
// The entries of the sidebar's menus as their views draw them: a row's snooze menu, the ordering
// options, a group's project menu and its new-thread choices.

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QString>

#include "ui/sidebar/row_parts.h"

namespace qc::sidebar {

struct SnoozeChoice {
  Q_GADGET
  QML_VALUE_TYPE(snoozeChoice)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString hint MEMBER hint)
 public:
  QString label;  // "Tomorrow"
  QString hint;   // its time of day, set apart beside it
  bool operator==(const SnoozeChoice&) const = default;
};

// The presets in their order, then the custom entry.
struct SnoozeMenu {
  Q_GADGET
  QML_VALUE_TYPE(snoozeMenu)
  Q_PROPERTY(QList<qc::sidebar::SnoozeChoice> presets MEMBER presets)
  Q_PROPERTY(QString custom MEMBER custom)
 public:
  QList<SnoozeChoice> presets;
  QString custom;
  bool operator==(const SnoozeMenu&) const = default;
};

// One line of the options menu: a caption, a checkable choice, a separator or the stepper of
// the visible-thread count.
struct OptionEntry {
  Q_GADGET
  QML_VALUE_TYPE(optionEntry)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(int height MEMBER height)
  Q_PROPERTY(bool captionShown MEMBER caption)
  Q_PROPERTY(bool choiceShown MEMBER choice)
  Q_PROPERTY(bool checked MEMBER checked)
  Q_PROPERTY(bool separatorShown MEMBER separator)
  Q_PROPERTY(bool stepperShown MEMBER stepper)
  Q_PROPERTY(QString value MEMBER value)
 public:
  QString label;
  int height = 28;
  bool caption = false, choice = false, checked = false, separator = false, stepper = false;
  QString value;  // the stepper's count
  bool operator==(const OptionEntry&) const = default;
};

struct ProjectMenuItemView {
  Q_GADGET
  QML_VALUE_TYPE(projectMenuItemView)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(int project MEMBER project)
  Q_PROPERTY(bool enabled MEMBER enabled)
 public:
  QString label;
  int project = 0;
  bool enabled = true;
  bool operator==(const ProjectMenuItemView&) const = default;
};

// A command of a group's project menu: a plain item for a group of one project (`single`, with
// that project), else a submenu of the group's projects.
struct ProjectMenuEntryView {
  Q_GADGET
  QML_VALUE_TYPE(projectMenuEntryView)
  Q_PROPERTY(int command MEMBER command)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(bool single MEMBER single)
  Q_PROPERTY(int project MEMBER project)
  Q_PROPERTY(bool enabled MEMBER enabled)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(qc::sidebar::Tone iconTone MEMBER icon_tone)
  Q_PROPERTY(qc::sidebar::Tone labelTone MEMBER label_tone)
  Q_PROPERTY(QList<qc::sidebar::ProjectMenuItemView> items MEMBER items)
 public:
  int command = 0;  // a `ProjectCommand`
  QString label;
  bool single = true;
  int project = 0;
  bool enabled = true;
  QString icon;  // the design kit's icon name; none for most
  Tone icon_tone, label_tone;
  QList<ProjectMenuItemView> items;
  bool operator==(const ProjectMenuEntryView&) const = default;
};

struct ProjectMenuEntry;
// The menu's entry of a command, drawn as the grouped list draws it.
ProjectMenuEntryView project_menu_entry_view(const ProjectMenuEntry& entry);

// A project a new thread of a group can start in.
struct ProjectChoice {
  Q_GADGET
  QML_VALUE_TYPE(projectChoice)
  Q_PROPERTY(int project MEMBER project)
  Q_PROPERTY(QString label MEMBER label)
 public:
  int project = 0;
  QString label;  // "~/src/app", "box — ~/src/app"
  bool operator==(const ProjectChoice&) const = default;
};

}  // namespace qc::sidebar
