#include "ui/subagents/subagents_panel.h"

#include <algorithm>
#include <chrono>

#include "session/thread_commands.h"
#include "ui/sidebar/sidebar_rows.h"
#include "ui/sidebar/subagent_row_view.h"
#include "ui/workspace/feature_host.h"
#include "ui/workspace/window_actions.h"
#include "workspace/workspace.h"
#include "workspace/workspace_thread_actions.h"

namespace qc::ui {
namespace {

std::size_t running_count(const std::vector<sidebar::SubagentRow>& rows) {
  return static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [](const sidebar::SubagentRow& r) {
    return r.state == sidebar::SubagentState::Running;
  }));
}

// What one row shows: the sidebar's row of it.
QVariant row_view(const Workspace& ws, const sidebar::SubagentRow& r) {
  sidebar::SubagentRowView row = sidebar::subagent_row_view(ws, r);
  // The panel's controls name the subagent, not a row of the sidebar's list.
  row.row_key = row.subagent_key;
  return QVariant::fromValue(row);
}

}  // namespace

std::string working_pill(std::size_t running) { return std::to_string(running) + " working"; }
std::string finished_title(std::size_t finished) { return "Finished \u00b7 " + std::to_string(finished); }

SubagentsPanel::SubagentsPanel(FeatureHost& host, QObject* parent) : QObject(parent), host_(host) {
  host.on_frame_change(kAnyFrameChange, this, [this] { emit changed(); });
}

std::uint64_t SubagentsPanel::now_ms() const {
  Workspace* ws = host_ ? host_->workspace() : nullptr;
  if (ws && ws->services().wall_ms) return ws->services().wall_ms();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
}

std::vector<sidebar::SubagentRow> SubagentsPanel::active_rows() const {
  Workspace* ws = host_ ? host_->workspace() : nullptr;
  Session* a = ws ? ws->active() : nullptr;
  if (!a) return {};
  return sidebar::subagent_rows(*a, sidebar::subagent_session_key(a->id), now_ms());
}

QVariantList SubagentsPanel::rows() const {
  Workspace* ws = host_ ? host_->workspace() : nullptr;
  const Session* a = ws ? ws->active() : nullptr;
  if (!a) return {};
  QVariantList running, finished;
  for (const sidebar::SubagentRow& r : active_rows())
    (r.state == sidebar::SubagentState::Running ? running : finished).push_back(row_view(*ws, r));
  std::reverse(finished.begin(), finished.end());
  return running + finished;
}

int SubagentsPanel::running() const { return static_cast<int>(running_count(active_rows())); }

QString SubagentsPanel::working_pill() const {
  return QString::fromStdString(ui::working_pill(static_cast<std::size_t>(running())));
}

QString SubagentsPanel::finished_title() const {
  const auto rows = active_rows();  // one walk of the timeline for both counts
  return QString::fromStdString(ui::finished_title(rows.size() - running_count(rows)));
}

void SubagentsPanel::openSubagent(const QString& key) {
  Workspace* ws = host_ ? host_->workspace() : nullptr;
  Session* a = ws ? ws->active() : nullptr;
  if (!a) return;
  for (const sidebar::SubagentRow& r : active_rows()) {
    if (QString::number(r.key) != key) continue;
    if (r.child_thread) {
      Session* child = ws->find_thread(*r.child_thread);
      if (!child) return;
      if (const auto p = ws->project_of(child)) ws->focus_thread(*p, child);
      return;
    }
    host_->trigger(RevealItem(a->id, r.item_index));
    return;
  }
}

void SubagentsPanel::stopSubagent(const QString& key) {
  Workspace* ws = host_ ? host_->workspace() : nullptr;
  Session* a = ws ? ws->active() : nullptr;
  if (!a) return;
  for (const sidebar::SubagentRow& r : active_rows()) {
    if (QString::number(r.key) != key || !r.stop) continue;
    if (r.stop->kind == StopTarget::Kind::Thread)
      ws->thread_actions().stop_subagent(r.stop->id);
    else
      a->commands().stop_target(*r.stop);
    emit changed();
    return;
  }
}

void SubagentsPanel::close() {
  if (host_) host_->set_surface(std::nullopt);
}

}  // namespace qc::ui
