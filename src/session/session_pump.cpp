// The event pump: each batch of the agent's events goes to the thread's protocol in one update,
// then observers are told once. Also the timeline effects every protocol shares.

#include <string.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "git/git_jobs.h"
#include "records/record_time.h"
#include "session/session.h"
#include "text/text_cut.h"
#include "text/utf8.h"

namespace qc {
namespace {

bool is_char_boundary(std::string_view text, std::size_t at) {
  return at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

}  // namespace

Streaming Session::streaming() const { return services_->streaming ? services_->streaming() : Streaming::Paragraphs; }

void Session::apply_events(std::vector<agents::AgentEvent>&& batch) {
  in_batch_ = true;
  for (auto& event : batch) {
    // A fault in one message must not take the thread (or the program) down with it.
    try {
      if (services_->observe_event) services_->observe_event(event);
      apply_agent_event(event);
    } catch (const std::exception& e) {
      push_notice(std::string("Couldn't apply the agent's output: ") + e.what(), true);
    }
  }
  in_batch_ = false;
  notify();
  emit_app_tool_calls();
}

void Session::apply_agent_event(agents::AgentEvent& event) {
  using Kind = agents::AgentEvent::Kind;
  switch (event.kind) {
    case Kind::Line:
      if (stderr_tail.size() >= kStderrTailLines) stderr_tail.pop_front();
      stderr_tail.push_back(text::cut_bytes(std::move(event.line), kStderrTailLineBytes));
      return;
    case Kind::Exited: apply_agent_exit(event.exit_code, event.exit_signal); return;
    case Kind::Json: protocol_->apply_event(event.json); return;
    case Kind::Read:
      if (event.read) protocol_->apply_read_line(*event.read);
      return;
    case Kind::Unreadable: apply_unreadable_line(std::move(event.line)); return;
  }
}

void Session::apply_unreadable_line(std::string text) {
  // A run of them is one notice with a count, so garbage cannot flood the timeline.
  if (!items.empty() && unreadable_notice_ == items.size() - 1 && items.back().is<item::Notice>()) {
    ++unreadable_count_;
    items.back().as<item::Notice>()->text =
        item::cut_notice_text(std::move(text) + " (" + std::to_string(unreadable_count_) + " lines)");
    touch(unreadable_notice_);
    return;
  }
  push_notice(std::move(text), true);
  unreadable_notice_ = items.size() - 1;
  unreadable_count_ = 1;
}

namespace {

std::string signal_text(int signal) {
  if (const char* name = ::sigabbrev_np(signal)) return std::string(" was terminated by SIG") + name + ".";
  return " was terminated by signal " + std::to_string(signal) + ".";
}

}  // namespace

void Session::apply_agent_exit(std::optional<int> code, std::optional<int> signal) {
  reveal_all_text();
  agent_.reset();
  end_streams();
  thinking = false;
  protocol_->forget_agent();
  status = SessionStatus::Exited;
  turn_started.reset();
  for (std::size_t i : close_running_tools(items, "The agent exited before the tool finished.")) touch(i);
  std::string text(protocol_->agent_name());
  if (code)
    text += " exited with status " + std::to_string(*code) + ".";
  else if (signal)
    text += signal_text(*signal);
  else
    text += " was terminated.";
  if (!stderr_tail.empty()) {
    std::string tail;
    for (const auto& line : stderr_tail) {
      if (!tail.empty()) tail += '\n';
      tail += line;
    }
    // Cut here, so the notice still ends with what to do next.
    text += "\n\n" + text::cut_bytes(std::move(tail), item::kNoticeTextBytes - 512);
  }
  text += "\n\nSend a message to restart it.";
  push_notice(std::move(text), true);
}

// ---- shared timeline effects ----

void Session::push_notice(std::string text, bool error) {
  ensure_items();  // indices handed out stay those of the whole list
  items.push_back({item::Notice{item::cut_notice_text(std::move(text)), error}});
}

std::size_t Session::push_tool_item(std::string tool_id, std::string name, json::Value input) {
  ensure_items();
  item::Tool tool;
  tool.id = std::move(tool_id);
  tool.name = std::move(name);
  tool.input = std::move(input);
  if (is_subagent_tool_name(tool.name)) {
    SubagentProgress progress;
    progress.started = now_millis();
    tool.subagent = std::move(progress);
  }
  items.push_back({std::move(tool)});
  return items.size() - 1;
}

std::size_t Session::push_assistant_item(std::string text) {
  ensure_items();
  item::Assistant a;
  a.shown = text.size();
  a.text = std::move(text);
  items.push_back({std::move(a)});
  return items.size() - 1;
}

void Session::append_assistant_delta(std::size_t index, std::string_view delta) {
  if (index >= items.size()) return;
  auto* a = items[index].as<item::Assistant>();
  if (!a) return;
  a->text.append(delta);
  switch (streaming()) {
    case Streaming::Tokens: a->shown = a->text.size(); break;
    case Streaming::Turn: break;
    case Streaming::Paragraphs: a->shown = std::max(a->shown, a->reveal.advance(a->text)); break;
  }
  touch(index);
}

void Session::reveal_item_text(std::size_t index) {
  if (streaming() == Streaming::Turn || index >= items.size()) return;
  if (auto* a = items[index].as<item::Assistant>()) {
    if (a->shown != a->text.size()) touch(index);
    a->shown = a->text.size();
  }
}

void Session::reveal_assistant_text(std::size_t index, std::size_t end) {
  if (index >= items.size()) return;
  auto* a = items[index].as<item::Assistant>();
  if (!a || end <= a->shown || end > a->text.size() || !is_char_boundary(a->text, end)) return;
  a->shown = end;
  touch(index);
}

void Session::reveal_all_text() {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (auto* a = items[i].as<item::Assistant>(); a && a->shown != a->text.size()) {
      a->shown = a->text.size();
      touch(i);
    }
}

void Session::finish_turn(std::uint64_t duration_ms, std::optional<double> cost) {
  reveal_all_text();
  turn_started.reset();
  const std::uint64_t now = now_millis();
  updated = now;
  items.push_back({item::TurnEnd{cost, now, duration_ms}});
  collect_turn_changes(items.size() - 1);
}

void Session::start_turn_snapshot() {
  if (!services_->jobs || cwd.empty() || is_mirror()) return;
  if (!snapshot_index_) snapshot_index_ = git::SnapshotIndex::create();
  if (snapshot_index_->path().empty()) return;
  auto start = std::make_shared<std::optional<std::string>>();
  snapshot_start_ = start;  // a later turn's start replaces an earlier one not yet collected
  services_->jobs->run_in_lane(git::repository_lane(cwd), [dir = cwd, index = snapshot_index_, start] {
    *start = git::snapshot_tree(dir, index->path());
  });
}

void Session::collect_turn_changes(std::size_t turn_end) {
  auto start = std::exchange(snapshot_start_, nullptr);
  if (!start || !services_->jobs) return;
  services_->jobs->run_in_lane(
      git::repository_lane(cwd), this,
      [dir = cwd, index = snapshot_index_, start]() -> std::optional<TurnChanges> {
        if (!*start) return std::nullopt;
        const auto head = git::snapshot_tree(dir, index->path());
        if (!head) return std::nullopt;
        return git::diff_tree_numstat(dir, **start, *head);
      },
      [this, turn_end](std::optional<TurnChanges> changes) {
        if (!changes || changes->files.empty()) return;  // a turn that changed nothing keeps no entry
        auto it = std::find_if(turn_changes.begin(), turn_changes.end(),
                               [&](const TurnChangesEntry& e) { return e.first == turn_end; });
        if (it != turn_changes.end()) {
          it->second = std::move(*changes);
        } else {
          turn_changes.emplace_back(turn_end, std::move(*changes));
        }
        if (turn_end < items.size()) touch(turn_end);
        notify();
      });
}

void Session::begin_turn_clock() {
  turn_started = Clock::now();
  turn_cost = 0;
}

void Session::mark_turn_running() {
  updated = now_millis();
  if (status != SessionStatus::Working) {
    begin_turn_clock();
    status = SessionStatus::Working;
    if (!snapshot_start_) start_turn_snapshot();  // a turn the agent began on its own
  }
}

void Session::end_streams() {
  background_tasks.clear();
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* tool = items[i].as<item::Tool>();
    if (!tool || tool->background != TaskStatus::Running) continue;
    tool->background = TaskStatus::Stopped;
    if (tool->subagent && !tool->subagent->finished) tool->subagent->mark_finished();
    touch(i);
  }
}

std::uint64_t Session::turn_duration_ms() const {
  if (!turn_started) return 0;
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - *turn_started).count());
}

void Session::emit_app_tool_calls() {
  auto calls = std::exchange(app_tool_calls_, {});
  for (const auto& call : calls) emit app_tool_called(call);
}

void Session::send_next_queued() {
  if (status == SessionStatus::Working || queue.empty()) return;
  QueuedMessage next = std::move(queue.front());
  queue.erase(queue.begin());
  send_message(std::move(next.text), std::move(next.attachments));
}

}  // namespace qc
