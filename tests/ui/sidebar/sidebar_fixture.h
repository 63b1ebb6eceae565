#pragma once
// A real workspace (fresh folders, a clock the test moves) with projects and threads made the
// way the program makes them, and a sidebar over it whose settings and composers the test sets,
// naming the keys of the default key table.

#include <map>

#include "actions/bound_keys.h"
#include "session/session.h"
#include "ui/sidebar/sidebar_model.h"
#include "workspace/workspace_fixture.h"

namespace qc::sidebar::test {

class SidebarFixture : public qc::test::WorkspaceFixture {
 protected:
  bool confirm_settle = false;
  bool confirm_unpin = false;
  bool working_section = false;
  bool compact = false;
  bool grouped = false;
  bool confirm_archive = false;
  ProjectGrouping grouping = ProjectGrouping::Repository;
  std::map<std::string, ProjectGrouping> grouping_overrides;
  std::vector<std::string> copied;
  settings_store::SidebarOrder order{ProjectOrder::Added, ThreadOrder::LastMessage, 6};
  std::map<const Session*, DraftContents> drafts;
  std::vector<std::string> opened;
  std::vector<std::string> asked;
  std::vector<std::function<void()>> answers;
  qc::test::BoundKeys bound_keys;
  std::unique_ptr<Workspace> ws;
  std::unique_ptr<SidebarModel> model;

  void SetUp() override {
    auto svc = services();
    svc.confirm_settle = [this] { return confirm_settle; };
    // The rows' actions are the workspace's: it asks, as the window's dialog would.
    svc.confirm_unpin = [this] { return confirm_unpin; };
    svc.confirm = [this](ConfirmRequest request) {
      asked.push_back(std::move(request.text));
      answers.push_back(std::move(request.confirmed));
    };
    // Not started: a started workspace opens a draft in the current folder's project.
    ws = std::make_unique<Workspace>(std::nullopt, svc);
    model = std::make_unique<SidebarModel>(*ws, sidebar_services());
    // The window saves the sidebar's view state with its own.
    ws->set_window_state_writer([this](AppState& state) { model->state().write(state); });
  }

  void TearDown() override {
    model.reset();
    ws.reset();
    jobs.wait_idle();
  }

  // The workspace and sidebar made again and started over the same data, as at a new run.
  void start_again() {
    TearDown();
    SetUp();
    ws->start();
    jobs.wait_idle();
  }

  SidebarServices sidebar_services() {
    SidebarServices s;
    s.now = [this] { return clock; };
    s.wall_ms = [this] { return wall; };
    s.working_section = [this] { return working_section; };
    s.compact_threads = [this] { return compact; };
    s.twelve_hour = [] { return false; };
    s.sidebar_order = [this] { return order; };
    s.set_project_order = [this](ProjectOrder o) { order.project_order = o; };
    s.set_thread_order = [this](ThreadOrder o) { order.thread_order = o; };
    s.step_visible_threads = [this](int step) {
      order.visible_threads = std::uint32_t(std::clamp<int>(int(order.visible_threads) + step, 1, 15));
    };
    s.draft = [this](const Session& t) -> std::optional<DraftContents> {
      auto it = drafts.find(&t);
      if (it == drafts.end()) return std::nullopt;
      return it->second;
    };
    s.clear_draft = [this](Session& t) { drafts.erase(&t); };
    s.open_url = [this](const std::string& url) { opened.push_back(url); };
    s.grouped = [this] { return grouped; };
    s.project_grouping = [this](const std::string& path) {
      auto it = grouping_overrides.find(path);
      return it == grouping_overrides.end() ? grouping : it->second;
    };
    s.global_grouping = [this] { return grouping; };
    s.grouping_override = [this](const std::string& path) -> std::optional<ProjectGrouping> {
      auto it = grouping_overrides.find(path);
      if (it == grouping_overrides.end()) return std::nullopt;
      return it->second;
    };
    s.set_grouping_override = [this](const std::string& path, std::optional<ProjectGrouping> g) {
      if (g) grouping_overrides[path] = *g;
      else grouping_overrides.erase(path);
    };
    s.copy_text = [this](const std::string& text) { copied.push_back(text); };
    s.toast = [this](WorkspaceToast t) { toasts.push_back(std::move(t)); };
    s.confirm_archive = [this] { return confirm_archive; };
    s.machine_name = "devbox";
    s.instance_label = SidebarServices::defaults().instance_label;  // the program's, over the settings
    s.key_map = &bound_keys.map;
    s.tick_interval_ms = 0;
    return s;
  }

  std::size_t project(const std::string& name) {
    const auto dir = root.path() / name;
    std::filesystem::create_directories(dir);
    return ws->ensure_project(dir.string(), name);
  }

  // A thread that has been talked to (one user message), made `created` ms after the epoch
  // of the wall clock.
  Session* thread(std::size_t project, const std::string& title, std::uint64_t updated = 0) {
    Session* s = ws->new_thread(project);
    s->title = title;
    s->items.clear();  // the agent that could not start left its notice
    s->items.push_back(TimelineItem{item::User{"hello from " + title, {}, wall}});
    s->status = SessionStatus::Idle;
    s->created = wall - 100'000;
    s->updated = updated ? updated : wall - 50'000;
    s->last_message = s->updated;
    s->notify();
    return s;
  }

  // "Done 0", "Done 1", … settled, each a second older than the one before.
  std::vector<Session*> settled_threads(std::size_t project, int count) {
    std::vector<Session*> out;
    for (int i = 0; i < count; ++i) {
      Session* t = thread(project, "Done " + std::to_string(i), wall - 2000 - 1000 * std::uint64_t(i));
      t->settled = true;
      out.push_back(t);
    }
    return out;
  }

  // Never sent; a draft only while its composer holds something.
  Session* fresh(std::size_t project) {
    Session* s = ws->new_thread(project);
    s->items.clear();
    s->status = SessionStatus::Starting;
    return s;
  }

  QString id(const Session* s) const { return QString::fromStdString(s->id); }

  std::vector<QString> keys() {
    model->rebuild();
    std::vector<QString> out;
    for (const auto& r : model->rows().rows()) out.push_back(r.key);
    return out;
  }

  const SidebarRow* row(const QString& key) {
    model->rebuild();
    for (const auto& r : model->rows().rows())
      if (r.key == key) return &r;
    return nullptr;
  }
  const SidebarRow* row(const Session* s) { return row("thread:" + id(s)); }

  // The view of the row with this key when the row is of that kind, as its delegate reads it.
  template <class View>
  const View* view(const QString& key) {
    const SidebarRow* r = row(key);
    return r ? std::get_if<View>(&r->view) : nullptr;
  }
  const ThreadRowView* thread_view(const Session* s) { return view<ThreadRowView>("thread:" + id(s)); }
  const NoteRowView* note(const QString& key) { return view<NoteRowView>(key); }
};

}  // namespace qc::sidebar::test
