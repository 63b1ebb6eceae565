#include "ui/sidebar/thread_drops.h"

#include "ui/sidebar/sidebar_model.h"

namespace qc::sidebar {

ThreadDrops::ThreadDrops(SidebarModel& sidebar) : QObject(&sidebar), sidebar_(sidebar) {}

bool ThreadDrops::dropChanges(const QString& dragged, int mode, const QString& target) const {
  Session* s = sidebar_.find(dragged);
  if (!s || dragged == target) return false;
  const bool snoozed = s->snoozed_until && *s->snoozed_until > sidebar_.services_.wall_ms();
  switch (mode) {
    case 0: return !s->pinned || s->settled || snoozed;
    case 1: return s->pinned || s->settled || snoozed;
    case 2: return !s->settled;
    default: return false;
  }
}

void ThreadDrops::dropThread(const QString& dragged, int mode) {
  if (Session* s = sidebar_.find(dragged)) drop_on_section(sidebar_.workspace_, s, mode);
  sidebar_.rebuild();
}

}  // namespace qc::sidebar
