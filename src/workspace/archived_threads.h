#pragma once
// The actions of an archived thread's row on the settings window's Archive page: bring it back
// or delete it. Each action holds weak handles: a workspace that is gone skips its part, and
// the settings view (its re-render, which may be empty) is told afterwards either way.

#include <QtCore/QPointer>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qc {

class Session;
class Workspace;

// When the thread was archived: its settling time (archiving settles it), else its last change.
// The Archive page lists and ages its threads by it.
std::uint64_t archived_at(const Session& session);

struct ArchivedThreadHandles {
  QPointer<Workspace> workspace;
  QPointer<Session> session;
  // The Archive page renders again; the caller binds it to a weak handle of the settings view.
  std::function<void()> render_settings;
  // The window leaves the settings and focuses the thread's composer.
  std::function<void()> show_thread;
};

// The thread leaves the archive and becomes the shown thread.
void archived_thread_unarchive(const ArchivedThreadHandles& handles);
// Deletes the thread, asking "Delete thread?" first when confirm_delete is on.
void archived_thread_delete(const ArchivedThreadHandles& handles);

// The question asked before deleting an archived thread.
inline constexpr const char* kArchivedDeletePrompt = "Delete thread?\nThis deletes the thread and its chat history.";

struct ArchivedMenuItem {
  std::string label;
  std::function<void()> run;
};
// The row's context menu: "Unarchive", then "Delete", appended to `menu`; every build gives
// its items their own copies of the handles.
std::vector<ArchivedMenuItem> archived_thread_menu(std::vector<ArchivedMenuItem> menu,
                                                   const ArchivedThreadHandles& handles);

}  // namespace qc
