// The stash: Ctrl+S, the panel's keys, what the dock draws and the clicks it hands back.
#include "ui/chat/view/prompt_stash.h"

#include <Qt>

#include <algorithm>

#include "text/white_space.h"
#include "ui/chat/view/chat_view.h"

namespace qc::chat {

PromptStash::PromptStash(ChatView& view) : view_(view) {}

void PromptStash::announce() {
  std::vector<std::chrono::system_clock::time_point> times;
  times.reserve(entries_.size());
  for (const auto& p : entries_) times.push_back(p.created);
  auto now = std::make_tuple(std::move(times), open_, selection_, stashed_at_);
  if (now == announced_) return;
  announced_ = std::move(now);
  emit stashChanged();
}

void PromptStash::stash_composer() {
  ComposerModel& composer = view_.composer();
  const std::string text = composer.text();
  if (view_.facts().question || (text::is_blank(text) && composer.attachments().empty())) {
    toggle_stash_panel();
    return;
  }
  entries_.push_back({text, composer.attachments(), std::chrono::system_clock::now()});
  stashed_at_ = std::chrono::steady_clock::now();
  composer.clear_draft();
}

void PromptStash::keep(std::string text, std::vector<std::filesystem::path> attachments) {
  entries_.push_back({std::move(text), std::move(attachments), std::chrono::system_clock::now()});
}

bool PromptStash::key_down(const KeyPress& k) {
  if (!open_ || entries_.empty()) return false;
  const std::size_t n = entries_.size();
  if (k.key == Qt::Key_Up) {
    selection_ = (selection_ + 1) % n;
    return true;
  }
  if (k.key == Qt::Key_Down) {
    selection_ = (selection_ + n - 1) % n;
    return true;
  }
  if (k.key == Qt::Key_Return || k.key == Qt::Key_Enter) {
    restore_stashed_prompt(std::min(selection_, n - 1));
    return true;
  }
  if (k.key == Qt::Key_Backspace && k.ctrl) {
    delete_stashed_prompt(std::min(selection_, n - 1));
    return true;
  }
  return false;
}

dock::StashState PromptStash::stash_state() const {
  dock::StashState st;
  for (const auto& p : entries_) {
    dock::StashedPrompt d;
    d.text = p.text;
    for (const auto& a : p.attachments) d.attachments.push_back(a.string());
    d.created_ms = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(p.created.time_since_epoch()).count());
    st.prompts.push_back(std::move(d));
  }
  st.open = open_;
  st.selection = selection_;
  st.stashed_at = stashed_at_;
  return st;
}

void PromptStash::toggle_stash_panel() {
  open_ = !open_;
  selection_ = entries_.empty() ? 0 : entries_.size() - 1;
  view_.notify();
}

QMetaObject::Connection PromptStash::on_stash_changed(QObject* context, std::function<void()> fn) {
  return connect(this, &PromptStash::stashChanged, context, std::move(fn));
}

void PromptStash::restore_stashed_prompt(std::size_t k) {
  if (k >= entries_.size()) return;
  StashedPrompt entry = std::move(entries_[k]);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(k));
  // A draft typed meanwhile takes the restored prompt's place.
  ComposerModel& composer = view_.composer();
  const std::string draft = composer.text();
  if (!text::is_blank(draft) || !composer.attachments().empty())
    entries_.push_back({draft, composer.attachments(), std::chrono::system_clock::now()});
  composer.set_draft(std::move(entry.text), std::move(entry.attachments));
  open_ = false;
  emit view_.focusComposer();
  view_.notify();
}

void PromptStash::delete_stashed_prompt(std::size_t k) {
  if (k >= entries_.size()) return;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(k));
  selection_ = entries_.empty() ? 0 : std::min(selection_, entries_.size() - 1);
  view_.notify();
}

}  // namespace qc::chat
