#include "session/mirror_commands.h"

#include <atomic>

#include "jobs/jobs.h"
#include "records/record_time.h"
#include "remote/protocol/client_message.h"
#include "session/link_uploads.h"
#include "session/one_shot.h"
#include "session/queue_helpers.h"
#include "session/session.h"
#include "text/white_space.h"

namespace qc {
namespace {

std::atomic<std::uint64_t> create_counter{1};

using remote::ThreadAction;

bool is_blank_message(const std::string& text, const ThreadCommands::Attachments& attachments) {
  return text::is_blank(text) && attachments.empty();
}

}  // namespace

std::uint64_t peek_create_reference() { return create_counter.load(); }

struct MirrorCommands::PendingSend {
  std::string text;
  Attachments attachments;
  bool queue = false;
  std::vector<remote::Upload> uploads;
  bool ready = false;
};

MirrorCommands::MirrorCommands(Session& session, jobs::Jobs* jobs) : s_(session), jobs_(jobs), view_(session) {}

MirrorCommands::~MirrorCommands() = default;

bool MirrorCommands::made_on_host() const { return s_.remote && s_.remote->thread.has_value(); }

bool MirrorCommands::welcomed() const { return s_.remote && s_.remote->client && s_.remote->client->welcomed(); }

void MirrorCommands::refuse() {
  const std::string label = s_.remote && s_.remote->client ? s_.remote->client->label() : std::string();
  emit s_.link_refused(label + " isn't connected; nothing was sent.");
}

bool MirrorCommands::forward_to_host(ThreadAction action) {
  if (!s_.remote) return false;
  RemoteThreadLink& link = *s_.remote;
  if (!welcomed()) {
    refuse();
    return false;
  }
  if (!link.thread) {
    link.held.push_back(std::move(action));
    return true;
  }
  link.client->send(remote::ClientMessage{remote::ClientAction{*link.thread, std::move(action)}});
  return true;
}

// ---- messages ----

void MirrorCommands::send(std::string text, Attachments attachments) {
  send_to_host(std::move(text), std::move(attachments), false);
}

void MirrorCommands::queue(std::string text, Attachments attachments) {
  const bool behind_turn = made_on_host() && s_.status == SessionStatus::Working;
  send_to_host(std::move(text), std::move(attachments), behind_turn);
}

void MirrorCommands::send_to_host(std::string text, Attachments attachments, bool queue) {
  if (is_blank_message(text, attachments)) return;
  if (!welcomed()) {
    // The message goes back to the composer it came from.
    emit s_.delivery_failed(text, attachments);
    refuse();
    return;
  }
  auto send = std::make_shared<PendingSend>();
  send->text = std::move(text);
  send->attachments = std::move(attachments);
  send->queue = queue;
  sends_.push_back(send);
  if (send->attachments.empty()) {
    send->ready = true;
    flush_sends();
    return;
  }
  auto work = [paths = send->attachments] { return read_link_uploads(paths); };
  auto done = [this, send](LinkUploads read) {
    for (auto& notice : read.notices) s_.push_notice(std::move(notice), true);
    send->uploads = std::move(read.uploads);
    send->ready = true;
    flush_sends();
    s_.notify();
  };
  if (jobs_)
    jobs_->run(&s_, std::move(work), std::move(done));
  else
    done(work());
}

void MirrorCommands::flush_sends() {
  while (!sends_.empty() && sends_.front()->ready) {
    auto send = std::move(sends_.front());
    sends_.pop_front();
    deliver(*send);
  }
}

void MirrorCommands::deliver(PendingSend& send) {
  if (!s_.remote) return;
  RemoteThreadLink& link = *s_.remote;
  if (!welcomed()) {  // the link went while the files were read
    emit s_.delivery_failed(send.text, send.attachments);
    refuse();
    return;
  }
  if (link.pending() || (link.thread && send.queue)) {
    // Waits in the queue here until the host's own queue shows it.
    if (link.pending())
      link.held.push_back(ThreadAction{remote::ThreadAction::Queue{send.text, std::move(send.uploads)}});
    else
      link.client->send(remote::ClientMessage{
          remote::ClientAction{*link.thread, ThreadAction{remote::ThreadAction::Queue{send.text, std::move(send.uploads)}}}});
    s_.queue.push_back({std::move(send.text), std::move(send.attachments)});
    s_.notify();
    return;
  }
  if (link.thread) {
    link.client->send(remote::ClientMessage{
        remote::ClientAction{*link.thread, ThreadAction{remote::ThreadAction::Send{send.text, std::move(send.uploads)}}}});
  } else {
    link.state = RemoteThreadLink::State::Pending;
    link.reference = create_counter.fetch_add(1);
    remote::ClientCreate create;
    create.reference = link.reference;
    create.project = s_.project;
    create.instance = s_.instance;
    create.provider = s_.provider;
    create.model = s_.model;
    create.permission_mode = std::string(wire_name(s_.permission_mode));
    create.reasoning = std::string(wire_name(s_.reasoning));
    create.fast_mode = s_.fast_mode;
    create.worktree = s_.worktree_plan.has_value();
    if (s_.worktree_plan) create.base = s_.worktree_plan->base;
    create.text = send.text;
    create.attachments = std::move(send.uploads);
    link.client->send(remote::ClientMessage{std::move(create)});
  }
  const std::uint64_t now = now_millis();
  item::User user;
  user.text = send.text;
  for (const auto& a : send.attachments) user.attachments.push_back(attachment_display_name(a));
  user.at = now;
  s_.items.push_back({std::move(user)});
  if (s_.title == "New thread")
    s_.title = title_from_message(text::is_blank(send.text) ? attachment_names(send.attachments) : send.text);
  s_.status = SessionStatus::Working;
  s_.updated = s_.last_message = now;
  s_.notify();
}

void MirrorCommands::remove_queued(std::size_t index) {
  if (index < s_.queue.size()) forward_to_host(ThreadAction{ThreadAction::RemoveQueued{index}});
}

void MirrorCommands::steer_queued(std::size_t index) {
  if (index < s_.queue.size()) forward_to_host(ThreadAction{ThreadAction::SteerQueued{index}});
}

// ---- the turn ----

void MirrorCommands::interrupt() { forward_to_host(ThreadAction{ThreadAction::Interrupt{}}); }

void MirrorCommands::stop_task(const std::string& task_id) {
  forward_to_host(ThreadAction{ThreadAction::StopTask{task_id}});
}

void MirrorCommands::stop_target(const StopTarget& target) {
  switch (target.kind) {
    case StopTarget::Kind::Task: stop_task(target.id); return;
    case StopTarget::Kind::Turn: interrupt(); return;
    case StopTarget::Kind::Thread:  // the host stops its delegated threads
    case StopTarget::Kind::SwarmAgent: return;
  }
}

void MirrorCommands::move_to_background(std::size_t item) {
  forward_to_host(ThreadAction{ThreadAction::Background{item}});
}

// ---- model and modes: a draft keeps them for its create ----

void MirrorCommands::set_model(std::optional<std::string> model) {
  if (s_.remote && s_.remote->draft()) {
    s_.model = std::move(model);
    s_.notify();
    return;
  }
  forward_to_host(ThreadAction{ThreadAction::SetModel{std::move(model)}});
}

void MirrorCommands::set_reasoning(ReasoningChoice choice) {
  if (s_.remote && s_.remote->draft()) {
    s_.reasoning = choice;
    s_.notify();
    return;
  }
  forward_to_host(ThreadAction{ThreadAction::SetReasoning{std::string(wire_name(choice))}});
}

void MirrorCommands::set_fast_mode(bool on) {
  if (s_.remote && s_.remote->draft()) {
    s_.fast_mode = on;
    s_.notify();
    return;
  }
  forward_to_host(ThreadAction{ThreadAction::SetFastMode{on}});
}

void MirrorCommands::choose_access_mode(PermissionMode mode) {
  if (s_.permission_mode == PermissionMode::Plan) {
    s_.mode_before_plan = mode;  // what leaving plan mode asks for
    s_.notify();
    return;
  }
  if (s_.remote && s_.remote->draft()) {
    s_.permission_mode = mode;
    s_.notify();
    return;
  }
  forward_to_host(ThreadAction{ThreadAction::SetPermissionMode{std::string(wire_name(mode))}});
}

void MirrorCommands::set_plan_mode(bool on) {
  const bool plan = s_.permission_mode == PermissionMode::Plan;
  if (on == plan) return;
  const PermissionMode target = on ? PermissionMode::Plan : s_.mode_before_plan;
  if (s_.remote && s_.remote->draft()) {
    if (on) s_.mode_before_plan = s_.permission_mode;
    s_.permission_mode = target;
    s_.notify();
    return;
  }
  if (forward_to_host(ThreadAction{ThreadAction::SetPermissionMode{std::string(wire_name(target))}}) && on)
    s_.mode_before_plan = s_.permission_mode;
}

void MirrorCommands::toggle_plan_mode() { set_plan_mode(s_.permission_mode != PermissionMode::Plan); }

// ---- permission requests and questions ----

void MirrorCommands::answer_permission(std::size_t item, PermissionDecision decision) {
  forward_to_host(ThreadAction{ThreadAction::Permission{item, std::string(wire_name(decision))}});
}

void MirrorCommands::skip_questions(std::size_t item) { forward_to_host(ThreadAction{ThreadAction::AskSkip{item}}); }

void MirrorCommands::submit_question_answers(std::size_t item, std::vector<std::optional<std::string>> answers) {
  // The link carries an answer per question as a text: none is an empty one.
  std::vector<std::string> texts;
  texts.reserve(answers.size());
  for (auto& a : answers) texts.push_back(a ? std::move(*a) : std::string());
  forward_to_host(ThreadAction{ThreadAction::AskSubmit{item, std::move(texts)}});
}

void MirrorCommands::choose_question_option(std::size_t item, std::size_t option) {
  forward_to_host(ThreadAction{ThreadAction::Answer{item, option}});
}

bool MirrorCommands::toggle_question_option(std::size_t item, std::size_t option) {
  return view_.toggle_question_option(item, option);
}

void MirrorCommands::type_question_answer(std::size_t item, std::string text) {
  view_.type_question_answer(item, std::move(text));
}

void MirrorCommands::advance_question(std::size_t item) {
  if (auto answers = s_.step_question(item)) submit_question_answers(item, std::move(*answers));
}

void MirrorCommands::previous_question(std::size_t item) { view_.previous_question(item); }

void MirrorCommands::toggle_selection(std::uint64_t key, const std::string& text) { view_.toggle_selection(key, text); }

void MirrorCommands::clear_selection(std::uint64_t key) { view_.clear_selection(key); }

// ---- the thread in the lists ----

void MirrorCommands::rename(std::string title) {
  std::string trimmed(text::trim(title));
  if (trimmed.empty()) return;
  forward_to_host(ThreadAction{ThreadAction::Rename{std::move(trimmed)}});
}

void MirrorCommands::pin(bool pinned) { forward_to_host(ThreadAction{ThreadAction::Pin{pinned}}); }

void MirrorCommands::snooze(std::optional<std::uint64_t> until, std::uint64_t) {
  forward_to_host(ThreadAction{ThreadAction::Snooze{until}});
}

void MirrorCommands::settle() {
  if (!forward_to_host(ThreadAction{ThreadAction::Settle{}})) return;
  // The lists move it at once; the host settles its own agent.
  s_.settled = true;
  s_.pinned = false;
  s_.settled_at = now_millis();
  s_.woke = false;
  s_.notify();
}

bool MirrorCommands::announce_delete() { return forward_to_host(ThreadAction{ThreadAction::Delete{}}); }

void MirrorCommands::wake(std::uint64_t now_ms) { snooze(std::nullopt, now_ms); }

void MirrorCommands::unsettle(std::uint64_t) { forward_to_host(ThreadAction{ThreadAction::Unsettle{}}); }

void MirrorCommands::dismiss_woke() { view_.dismiss_woke(); }

void MirrorCommands::schedule_resume(std::uint64_t at_ms) {
  forward_to_host(ThreadAction{ThreadAction::ScheduleResume{at_ms}});
}

void MirrorCommands::cancel_resume() { forward_to_host(ThreadAction{ThreadAction::CancelResume{}}); }

// ---- a worktree asked for with the create ----

void MirrorCommands::set_worktree_plan(std::optional<WorktreePlan> plan) {
  if (!s_.remote || !s_.remote->draft()) return;
  s_.worktree_plan = std::move(plan);
  s_.notify();
}

void MirrorCommands::set_worktree_base(std::string ref) {
  if (!s_.remote || !s_.remote->draft() || !s_.worktree_plan) return;
  s_.worktree_plan->base = std::move(ref);
  s_.notify();
}

void MirrorCommands::set_worktree_from_origin(bool on) {
  if (!s_.remote || !s_.remote->draft() || !s_.worktree_plan) return;
  s_.worktree_plan->from_origin = on;
  s_.notify();
}

// ---- how the transcript shows it ----

void MirrorCommands::toggle_turn_folded(std::size_t turn_end) { view_.toggle_turn_folded(turn_end); }

void MirrorCommands::toggle_tool_expanded(std::size_t item) { view_.toggle_tool_expanded(item); }

}  // namespace qc
