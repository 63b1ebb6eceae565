// Find in thread: which items match the query (lower-cased past ASCII) and the jumps between
// them.
#include "ui/chat/view/find_bar_model.h"

#include "session/session.h"
#include "text/white_space.h"
#include "ui/chat/composer/triggers.h"
#include "ui/chat/view/chat_view.h"

namespace qc::chat {
namespace {

bool item_matches_query(const TimelineItem& item, const std::string& query) {
  auto has = [&](std::string_view s) { return lower_text(s).find(query) != std::string::npos; };
  if (const auto* u = item.as<item::User>()) return has(u->text);
  if (const auto* a = item.as<item::Assistant>()) return has(a->text);
  if (const auto* t = item.as<item::Tool>()) {
    // A plan up for approval is read in its "plan" argument.
    if (t->name == "ExitPlanMode" && t->input.is_object())
      if (auto it = t->input.find("plan"); it != t->input.end() && it->is_string() && has(it->get<std::string>()))
        return true;
    return has(t->name) || (t->result && has(*t->result));
  }
  if (const auto* n = item.as<item::Notice>()) return has(n->text);
  if (const auto* q = item.as<item::Question>()) return has(q->title);
  if (const auto* e = item.as<item::TaskEvent>()) return has(e->summary);
  return false;
}

}  // namespace

FindBarModel::FindBarModel(ChatView& view) : view_(view) {}

void FindBarModel::open() {
  if (!state_) state_ = FindState{};
  update_matches();
  view_.notify();
}

void FindBarModel::setQuery(const QString& query) {
  if (!state_) return;
  state_->query = query.toStdString();
  state_->current = 0;
  update_matches();
  if (!state_->matches.empty()) emit scrollToItem(static_cast<int>(state_->matches[state_->current]));
  view_.notify();
}

void FindBarModel::update_matches() {
  if (!state_) return;
  state_->matches.clear();
  const std::string q = lower_text(text::trim(state_->query));
  const Session* session = view_.session();
  if (q.empty() || !session) return;
  for (std::size_t i = 0; i < session->items.size(); ++i)
    if (item_matches_query(session->items[i], q)) state_->matches.push_back(i);
  if (state_->current >= state_->matches.size())
    state_->current = state_->matches.empty() ? 0 : state_->matches.size() - 1;
}

void FindBarModel::jumpToMatch(bool forward) {
  if (!state_ || state_->matches.empty()) return;
  const std::size_t n = state_->matches.size();
  state_->current = forward ? (state_->current + 1) % n : (state_->current + n - 1) % n;
  emit scrollToItem(static_cast<int>(state_->matches[state_->current]));
  view_.notify();
}

QString FindBarModel::status() const {
  if (!state_ || text::is_blank(state_->query)) return {};
  if (state_->matches.empty()) return QStringLiteral("No matches");
  return QStringLiteral("%1 of %2").arg(state_->current + 1).arg(state_->matches.size());
}

}  // namespace qc::chat
