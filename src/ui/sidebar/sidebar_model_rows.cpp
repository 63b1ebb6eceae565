// The sidebar's list body as rows: drafts, the sections' threads with their running subagents,
// the shelves, the search hits and the empty states; the grouped list's rows are its part's.
#include <algorithm>
#include <chrono>

#include "toolkit/qstrings.h"
#include "ui/sidebar/sidebar_model.h"
#include "ui/sidebar/sidebar_text.h"
#include "ui/sidebar/subagent_row_view.h"
#include "workspace/project_labels.h"
#include "workspace/workspace_environments.h"
#include "workspace/workspace_utils.h"

namespace qc::sidebar {

namespace {
using toolkit::qs;

std::string status_label(int code, std::int64_t working_seconds) {
  switch (code) {
    case kApproval: return "Approval";
    case kInput: return "Input";
    case kWorking: return "Working " + working_duration_label(working_seconds);
    case kWaiting: return "Waiting";
    case kLimited: return "Limited";
    case kFailed: return "Failed";
    case kWoke: return "Woke";
    case kDone: return "Done";
    default: return {};
  }
}

bool blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

}  // namespace

const SidebarModel::ProjectTexts& SidebarModel::project_texts(std::size_t project) const {
  const Project& p = workspace_.projects()[project];
  if (project_texts_.size() <= project) project_texts_.resize(project + 1);
  ProjectTexts& t = project_texts_[project];
  static const std::optional<std::string> no_branch;
  const std::optional<std::string>& branch = p.git ? p.git->branch : no_branch;
  std::string label;
  if (p.environment) label = workspace_.environments().environment_label(*p.environment);
  const std::string& machine = p.environment ? label : services_.machine_name;
  if (t.made && t.name == p.name && t.branch == branch && t.machine == machine) return t;
  t.made = true;
  t.name = p.name;
  t.name_text = qs(p.name);
  t.monogram = qs(initials(p.name));
  t.color_index = project_color_index(p.name);
  t.branch = branch;
  // Through the text and back, as the thread's own branch is: the same cut either way.
  t.branch_text = branch ? qs(truncate_middle(qs(*branch).toStdString(), 32)) : QString();
  t.machine = machine;
  t.machine_text = qs(machine);
  return t;
}

const SidebarModel::ThreadTexts& SidebarModel::thread_texts(const Session& s) const {
  ThreadTexts& t = thread_texts_[&s];
  if (t.key.isEmpty() || t.id != s.id) {
    t.id = s.id;
    t.id_text = qs(s.id);
    t.key = "thread:" + t.id_text;
    t.title = s.title;
    t.title_text = qs(s.title);
  } else if (t.title != s.title) {
    t.title = s.title;
    t.title_text = qs(s.title);
  }
  return t;
}

SidebarRow SidebarModel::thread_row(const SidebarEntry& e, RowForm form, int place, std::uint64_t now_ms) const {
  SidebarRow row;
  fill_thread_row(row, e, form, place, now_ms);
  return row;
}

void SidebarModel::fill_thread_row(SidebarRow& row, const SidebarEntry& e, RowForm form, int place,
                                   std::uint64_t now_ms) const {
  const Session& s = *e.thread;
  const Project& p = workspace_.projects()[e.project];
  const ProjectTexts& texts = project_texts(e.project);
  const ThreadTexts& own = thread_texts(s);
  row.kind = RowKind::Thread;
  const QString& id = own.id_text;
  row.key = own.key;
  row.thread = e.thread;
  row.project = e.project;
  row.form = form;
  row.place = place;
  ThreadRowView r;
  r.form = form;
  r.place = place;
  r.hints = shortcut_hints_;
  r.thread_id = id;
  r.title = own.title_text;
  r.project_name = texts.name_text;
  r.monogram = texts.monogram;
  r.color_index = texts.color_index;
  const bool active = workspace_.active() == e.thread;
  r.selected = active;
  r.multi_selected = is_selected(e.thread);
  const std::size_t terminal_count = terminals(s);
  r.status = sidebar_status_code(s, item_facts_of(s), now_ms, terminal_count);
  std::int64_t working = 0;
  if (s.turn_started && services_.now)
    working = std::chrono::duration_cast<std::chrono::seconds>(services_.now() - *s.turn_started).count();
  r.status_label = qs(status_label(r.status, working));
  r.quiet = is_thread_quiet(s, r.status, active || r.multi_selected);
  r.armed = form == RowForm::Full && armed(s);
  if (!active && services_.draft)
    if (auto d = services_.draft(s)) r.unsent_draft = !blank(d->text) || d->attachments > 0;
  r.pinned = s.pinned;
  r.title_pending = s.regenerating_title;
  // The status already says whether a request is open; a long thread is not walked again for it.
  r.snooze_offered = r.status != kApproval && r.status != kInput && !s.turn_started;
  r.renaming = rename_.renaming() == e.thread;
  r.context_menu = hover_.context_menu() == e.thread;
  r.branch = s.worktree ? qs(truncate_middle(qs(s.worktree->branch).toStdString(), 32)) : texts.branch_text;
  r.remote = p.environment.has_value();
  r.machine = texts.machine_text;
  r.worktree_marker = s.worktree || s.worktree_plan;
  if (s.worktree)
    r.worktree_tooltip =
        qs("Worktree: " + display_path(s.worktree->root.string(), r.remote) + " (" + s.worktree->branch + ")");
  if (s.pull_request) {
    r.pr_number = s.pull_request->number;
    r.pr_state = qs(s.pull_request->state);
  }
  r.terminals = int(terminal_count);
  auto provider = provider_texts_.find(s.provider);
  if (provider == provider_texts_.end())
    provider = provider_texts_.emplace(s.provider, qs(std::string(provider_label(s.provider)))).first;
  r.provider = provider->second;
  switch (form) {
    case RowForm::CompactSnoozed:
      r.drop_mode = 3;
      r.trailing = qs(s.snoozed_until ? time_until(*s.snoozed_until, now_ms) : "now");
      break;
    case RowForm::CompactSettled:
      r.drop_mode = 2;
      r.badge = s.woke;
      if (!r.badge) r.trailing = qs(compact_age(s.settled_at.value_or(s.updated), now_ms));
      break;
    default:
      r.drop_mode = s.pinned ? 0 : 1;
      r.badge = r.status != kNoStatus;
      if (!r.badge) r.trailing = qs(compact_age(std::max(s.last_message, s.created), now_ms));
  }
  // A compact row outside the Snoozed shelf shows a woke thread's Woke mark before any other status.
  if ((form == RowForm::Compact || form == RowForm::CompactSettled) && s.woke) {
    r.badge = true;
    r.status = kWoke;
    r.status_label = "Woke";
  }
  dress_thread_row(r);
  row.view = std::move(r);
}

SidebarRow SidebarModel::subagent_row(const Session& parent, const SubagentRow& a, std::size_t project) const {
  SidebarRow row;
  row.kind = RowKind::Subagent;
  row.key = QString("subagent:%1:%2").arg(qs(parent.id)).arg(a.key & 0xffffffffu);
  row.thread = const_cast<Session*>(&parent);
  row.project = project;
  SubagentRowView v = subagent_row_view(workspace_, a);
  v.row_key = row.key;
  row.view = std::move(v);
  return row;
}

void SidebarModel::append_thread(std::vector<SidebarRow>& out, const SidebarEntry& e, RowForm form, int place,
                                 std::uint64_t now_ms) const {
  fill_thread_row(out.emplace_back(), e, form, place, now_ms);
  if (form != RowForm::Full && form != RowForm::Compact) return;
  // The running subagents sit under their thread; finished ones are the subagents panel's.
  const ItemFacts& facts = item_facts_of(*e.thread);
  if (facts.subagents.empty()) return;
  for (const SubagentRow& a : subagent_rows(*e.thread, subagent_session_key(e.thread->id), now_ms, facts.subagents))
    if (a.state == SubagentState::Running) out.push_back(subagent_row(*e.thread, a, e.project));
}

std::optional<SubagentRow> SidebarModel::find_subagent(const SidebarRow& row, std::uint64_t now_ms) const {
  if (!row.thread || !watched_.count(row.thread)) return std::nullopt;
  const QString& key = row.as<SubagentRowView>().subagent_key;
  for (SubagentRow& a :
       subagent_rows(*row.thread, subagent_session_key(row.thread->id), now_ms, item_facts_of(*row.thread).subagents))
    if (QString::number(a.key) == key) return std::move(a);
  return std::nullopt;
}

const SidebarRow* SidebarModel::row_by_key(const QString& key) const {
  for (const SidebarRow& r : rows_.rows())
    if (r.key == key) return &r;
  return nullptr;
}

std::vector<SidebarRow> SidebarModel::build_rows(std::vector<SidebarRow> room) const {
  std::vector<SidebarRow> out = std::move(room);
  out.clear();
  // Rows are large; most rebuilds keep their number, and the first has a row for most threads.
  out.reserve(std::max(rows_.rows().size(), workspace_.threads().size()) + 16);
  const std::uint64_t now_ms = wall_ms();
  const Sections sec = sections();
  if (!header_.searching()) search_loads_.want({});  // what a search left queued is not read
  if (header_.searching()) {
    std::vector<Session*> unread;
    const auto found = header_.hits(sec, &unread);
    search_loads_.want(unread);
    const std::size_t highlighted =
        found.empty() ? 0 : std::min(std::size_t(header_.search_selection()), found.size() - 1);
    for (std::size_t i = 0; i < found.size(); ++i) {
      const Session& s = *found[i].entry.thread;
      const Project& p = workspace_.projects()[found[i].entry.project];
      SidebarRow r;
      r.kind = RowKind::SearchHit;
      r.key = "hit:" + qs(s.id);
      r.thread = found[i].entry.thread;
      r.project = found[i].entry.project;
      HitRowView v;
      v.thread_id = qs(s.id);
      v.title = qs(s.title);
      v.monogram = qs(initials(p.name));
      v.color_index = project_color_index(p.name);
      v.trailing = qs(compact_age(s.updated, now_ms));
      v.detail = qs(found[i].snippet.value_or(""));
      v.index = int(i);
      v.highlighted = i == highlighted;
      dress_hit_row(v);
      r.view = std::move(v);
      out.push_back(std::move(r));
    }
    // Nothing is said to be missing while threads are still being read.
    if (found.empty() && !search_loads_.pending()) {
      SidebarRow r;
      r.kind = RowKind::NoHits;
      r.key = "no-hits";
      r.view = plain_note("No threads found");
      out.push_back(std::move(r));
    }
    return out;
  }
  if (grouped()) {
    groups_.append_rows(out, now_ms);
    return out;
  }

  const auto order = thread_order(sec);
  const bool compact = services_.compact_threads && services_.compact_threads();
  for (const SidebarEntry& e : sec.drafts) {
    const Session& s = *e.thread;
    const Project& p = workspace_.projects()[e.project];
    const auto d = thread_draft(s, services_.draft).value_or(DraftContents{});
    SidebarRow r;
    r.kind = RowKind::Draft;
    r.key = "draft:" + qs(s.id);
    r.thread = e.thread;
    r.project = e.project;
    DraftRowView v;
    v.thread_id = qs(s.id);
    v.project_name = qs(p.name);
    v.monogram = qs(initials(p.name));
    v.color_index = project_color_index(p.name);
    v.text = qs(draft_preview(d.text, d.attachments));
    v.selected = workspace_.active() == e.thread;
    dress_draft_row(v);
    r.view = std::move(v);
    out.push_back(std::move(r));
  }
  if (!sec.drafts.empty()) {
    SidebarRow r;
    r.kind = RowKind::Divider;
    r.key = "divider";
    out.push_back(std::move(r));
  }
  const RowForm plain = compact ? RowForm::Compact : RowForm::Full;
  for (const auto* list : {&sec.pinned, &sec.inbox})
    for (const SidebarEntry& e : *list) append_thread(out, e, plain, place_of(e.thread, order), now_ms);

  struct Shelf {
    const char* id;
    const char* label;
    const std::vector<SidebarEntry>* entries;
    bool open;
    bool accent;
    RowForm form;
  };
  const Shelf shelves[] = {
      {"working-shelf", "Working", &sec.working, state_.working_expanded, false, plain},
      {"snoozed-shelf", "Snoozed", &sec.snoozed, state_.snoozed_expanded, true, RowForm::CompactSnoozed},
      {"settled-shelf", "Settled", &sec.settled, state_.settled_expanded, false, RowForm::CompactSettled},
  };
  const bool all_empty = sec.empty();
  bool first_shelf = true;
  for (const Shelf& shelf : shelves) {
    const bool settled = shelf.entries == &sec.settled;
    if (settled ? all_empty : shelf.entries->empty()) continue;
    SidebarRow h;
    h.kind = RowKind::Shelf;
    h.key = shelf.id;
    ShelfRowView v;
    v.key = h.key;
    v.text = shelf.open ? shelf.label : QString("%1 (%2)").arg(shelf.label).arg(qsizetype(shelf.entries->size()));
    v.open = shelf.open;
    v.accent = shelf.accent;
    v.drop_mode = settled ? 2 : 3;
    v.first = first_shelf;
    first_shelf = false;
    dress_shelf_row(v);
    h.view = std::move(v);
    out.push_back(std::move(h));
    std::size_t shown = 0, hidden = 0;
    for (const SidebarEntry& e : *shelf.entries) {
      const bool active = workspace_.active() == e.thread;
      if (!shelf.open && !active) continue;
      if (shelf.open && settled && !active) {
        if (shown >= settled_limit_) {
          ++hidden;
          continue;
        }
        ++shown;
      }
      append_thread(out, e, shelf.form, place_of(e.thread, order), now_ms);
    }
    if (hidden > 0) {
      SidebarRow more;
      more.kind = RowKind::ShowMore;
      more.key = "settled-more";
      more.view = settled_more_note(QString("Show %1 more").arg(qsizetype(std::min<std::size_t>(hidden, 25))));
      out.push_back(std::move(more));
    }
  }
  if (all_empty) {
    SidebarRow r;
    r.kind = RowKind::Empty;
    r.key = "empty";
    if (workspace_.projects().empty()) {
      r.view = plain_note("No projects yet", true);
    } else if (state_.project_scope) {
      const auto found = workspace_.find_project(state_.project_scope->first);
      r.view =
          plain_note(found ? qs("No threads in " + workspace_.projects()[*found].name + " yet") : "No threads yet");
    } else {
      r.view = plain_note("No threads yet");
    }
    out.push_back(std::move(r));
  }
  return out;
}

SidebarRow SidebarModel::remake(const SidebarRow& row, std::uint64_t now_ms) const {
  SidebarRow r = row;
  if (!row.thread || !watched_.count(row.thread)) return r;
  if (row.kind == RowKind::Thread) {
    r = thread_row({row.project, row.thread}, row.form, row.place, now_ms);
  } else if (row.kind == RowKind::SearchHit) {
    HitRowView v = row.as<HitRowView>();
    v.trailing = qs(compact_age(row.thread->updated, now_ms));
    r.view = std::move(v);
  } else if (row.kind == RowKind::Subagent) {
    if (auto a = find_subagent(row, now_ms)) r = subagent_row(*row.thread, *a, row.project);
  } else if (row.kind == RowKind::LegacyThread) {
    r = groups_.thread_row({row.project, row.thread}, row.place, now_ms);
  }
  return r;
}

}  // namespace qc::sidebar
