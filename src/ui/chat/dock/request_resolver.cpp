#include "ui/chat/dock/request_resolver.h"

#include "session/session.h"
#include "session/thread_commands.h"
#include "timeline/timeline_helpers.h"

namespace qc::dock {

RequestResolver::RequestResolver(Session& session, QObject* parent) : QObject(parent), session_(&session) {
  timer_.setSingleShot(true);
  timer_.setInterval(kShowChoice);
  connect(&timer_, &QTimer::timeout, this, &RequestResolver::follow_up);
}

void RequestResolver::resolve_pending_request(std::size_t item, std::size_t option) {
  if (!session_) return;
  std::size_t question = 0;
  if (auto open = first_pending_question_call(session_->items)) {
    if (const auto* tool = session_->items[*open].as<item::Tool>(); tool && tool->questions)
      question = tool->questions->shown;
  }
  if (!session_->commands().toggle_question_option(item, option)) return;
  resolving_ = Resolving{item, question, option};
  emit resolvingChanged();
  timer_.start();  // a choice within the delay replaces the one before
}

void RequestResolver::follow_up() {
  if (!resolving_) return;
  const std::size_t item = resolving_->item;
  resolving_.reset();
  emit resolvingChanged();
  if (session_) session_->commands().advance_question(item);
}

void RequestResolver::finish_now() {
  if (!timer_.isActive()) return;
  timer_.stop();
  follow_up();
}

}  // namespace qc::dock
