// The road of a user's message into the agent: queueing, delivering, steering, and the turn
// writer. Attachments are read through the jobs; turns still go out in the order they were sent.

#include <algorithm>

#include "jobs/jobs.h"
#include "records/record_time.h"
#include "session/attachment_read.h"
#include "session/queue_helpers.h"
#include "session/session.h"
#include "text/white_space.h"

namespace qc {
namespace {

bool is_empty_message(const std::string& text, const std::vector<std::filesystem::path>& attachments) {
  return text::is_blank(text) && attachments.empty();
}

}  // namespace

struct Session::PendingWrite {
  std::string text;
  std::vector<AgentImage> images;
  bool ready = false;
  // What the user typed, handed back when the turn cannot reach the agent; none for hidden prompts.
  std::optional<std::pair<std::string, std::vector<std::filesystem::path>>> typed;
};

void Session::submit(std::string text, std::vector<std::filesystem::path> attachments) {
  if (remote) return;  // a mirror's messages go through its commands
  if (status == SessionStatus::Working) {
    if (is_empty_message(text, attachments)) return;
    queue.push_back({std::move(text), std::move(attachments)});
    notify();
    return;
  }
  send_message(std::move(text), std::move(attachments));
}

void Session::send_message(std::string text, std::vector<std::filesystem::path> attachments) {
  if (remote || is_empty_message(text, attachments)) return;
  ensure_items();
  const bool first_message =
      std::none_of(items.begin(), items.end(), [](const TimelineItem& i) { return i.is<item::User>(); });
  const std::uint64_t now = now_millis();
  item::User user;
  user.text = text;
  for (const auto& a : attachments) user.attachments.push_back(attachment_display_name(a));
  user.at = now;
  items.push_back({std::move(user)});
  updated = last_message = now;
  settled = false;
  settled_at.reset();
  snoozed_until.reset();
  woke = false;
  resume_at.reset();
  interrupted_turn = false;
  if (first_message) title_first_message(text::is_blank(text) ? attachment_names(attachments) : text);
  // A planned worktree is made, or a vanished one brought back, before the turn goes out.
  if (hold_for_worktree(text, attachments)) {
    notify();
    return;
  }
  if (status != SessionStatus::Working) begin_turn_clock();
  write_turn(std::move(text), std::move(attachments), true);
  notify();
}

void Session::send_hidden_prompt(std::string text) {
  if (remote || text::is_blank(text)) return;
  updated = now_millis();
  resume_at.reset();
  interrupted_turn = false;
  if (status != SessionStatus::Working) begin_turn_clock();
  write_turn(std::move(text), {});
  notify();
}

void Session::write_turn(std::string text, std::vector<std::filesystem::path> attachments, bool typed) {
  auto write = std::make_shared<PendingWrite>();
  if (typed) write->typed.emplace(text, attachments);
  writes_.push_back(write);
  if (!needs_reading(attachments)) {
    write->text = with_attached_files(std::move(text), read_turn_attachments(attachments).files);
    write->ready = true;
    flush_writes();
    return;
  }
  auto work = [attachments = std::move(attachments)] { return read_turn_attachments(attachments); };
  auto done = [this, write, text = std::move(text)](TurnAttachments read) mutable {
    for (auto& notice : read.notices) push_notice(std::move(notice), true);
    write->text = with_attached_files(std::move(text), read.files);
    write->images = std::move(read.images);
    write->ready = true;
    flush_writes();
    notify();
  };
  if (services_->jobs)
    services_->jobs->run(this, std::move(work), std::move(done));
  else
    done(work());
}

void Session::flush_writes() {
  while (!writes_.empty() && writes_.front()->ready) {
    auto write = std::move(writes_.front());
    writes_.pop_front();
    if (!deliver_turn(std::move(write->text), std::move(write->images)) && write->typed) {
      if (steering_)
        steer_failed_ = true;
      else
        emit delivery_failed(write->typed->first, write->typed->second);
    }
  }
}

bool Session::deliver_turn(std::string text, std::vector<AgentImage> images) {
  if (text.empty() && images.empty()) return true;
  if (!agent_) {
    start_agent(resume_id);
    if (!agent_) {
      status = SessionStatus::Exited;
      turn_started.reset();
      return false;
    }
  }
  const bool working = status == SessionStatus::Working;
  if (!working) start_turn_snapshot();
  protocol_->send_turn(std::move(text), images, working);
  status = SessionStatus::Working;
  return true;
}

void Session::remove_queued_message(std::size_t index) {
  if (remote || index >= queue.size()) return;
  queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(index));
  notify();
}

void Session::move_queued_message(std::size_t from, std::size_t to) {
  if (remote || from >= queue.size() || to >= queue.size() || from == to) return;
  QueuedMessage m = std::move(queue[from]);
  queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(from));
  queue.insert(queue.begin() + static_cast<std::ptrdiff_t>(to), std::move(m));
  notify();
}

void Session::replace_queued_message(std::size_t index, std::string text,
                                     std::vector<std::filesystem::path> attachments) {
  if (remote || index >= queue.size()) return;
  queue[index] = {std::move(text), std::move(attachments)};
  notify();
}

}  // namespace qc
