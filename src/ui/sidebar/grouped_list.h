#pragma once
// The grouped (legacy) form of the list as a part of the sidebar: its rows (a header per group,
// its threads, "Show more" / "Show less", "No threads yet"), folding and expanding a group, a
// group's new thread, and the Archive with its confirmation. The grouping rules are
// `legacy_list.h`'s; the folded projects are the sidebar's view state.

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ui/sidebar/legacy_list.h"
#include "ui/sidebar/menu_entries.h"
#include "ui/sidebar/sidebar_rows.h"

namespace qc::sidebar {

class SidebarModel;

class GroupedList : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(SidebarGroupedList)
  QML_UNCREATABLE("made by the sidebar's model")
  // The group headers' new-thread tooltip, naming the key as bound (the header's is in its view).
  Q_PROPERTY(QString newThreadTooltip READ new_thread_tooltip CONSTANT)

 public:
  explicit GroupedList(SidebarModel& sidebar);

  std::vector<LegacyGroup> legacy_groups() const;
  // The header's click and the "Show more" / "Show less" row.
  Q_INVOKABLE void toggleGroup(int group);
  Q_INVOKABLE void toggleGroupMore(int group);
  // A group of one project starts its thread; a bigger one answers its projects for the menu,
  // and the choice comes back through newThreadInProject.
  Q_INVOKABLE QList<qc::sidebar::ProjectChoice> groupNewThread(int group);
  Q_INVOKABLE void newThreadInProject(int project);
  // Archive asks again when confirm_archive is on; Confirm settles within 3 s.
  Q_INVOKABLE void legacyArchive(const QString& id);
  Q_INVOKABLE void legacyConfirmArchive(const QString& id);
  bool legacy_confirming(const Session& s) const;
  QString new_thread_tooltip() const;

  // The list's rows in the grouped form.
  void append_rows(std::vector<SidebarRow>& out, std::uint64_t now_ms) const;
  SidebarRow thread_row(const SidebarEntry& e, int place, std::uint64_t now_ms) const;

 private:
  SidebarModel& sidebar_;
  std::set<std::string> expanded_;
  std::optional<std::pair<const Session*, std::chrono::steady_clock::time_point>> archive_;
};

}  // namespace qc::sidebar
