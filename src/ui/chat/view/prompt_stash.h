#pragma once
// The prompts the user set aside (Ctrl+S) and the stash panel's state: what the dock draws as
// the thread's one stash, with the panel's keys in the composer. A part of the ChatView.
#include <QtQml/qqmlregistration.h>
#include <QObject>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ui/chat/dock/stash_source.h"
#include "ui/chat/view/key_press.h"

namespace qc::chat {

class ChatView;

struct StashedPrompt {
  std::string text;  // as typed
  std::vector<std::filesystem::path> attachments;
  std::chrono::system_clock::time_point created;
};

class PromptStash : public QObject, public dock::StashSource {
  Q_OBJECT
  Q_INTERFACES(qc::dock::StashSource)
  QML_ELEMENT
  QML_UNCREATABLE("made by the chat view")

 public:
  explicit PromptStash(ChatView& view);

  const std::vector<StashedPrompt>& entries() const { return entries_; }
  std::size_t selection() const { return selection_; }
  bool is_open() const { return open_; }
  void close() { open_ = false; }
  // Ctrl+S: the composer's draft goes into the stash; an empty one (or a question's answer)
  // opens or closes the panel instead.
  void stash_composer();
  // A message that could not be delivered while the composer holds another draft.
  void keep(std::string text, std::vector<std::filesystem::path> attachments);
  // The panel's keys while it is open: Up and Down move, Enter restores, Ctrl+Backspace deletes.
  bool key_down(const KeyPress& key);

  // The dock's side.
  dock::StashState stash_state() const override;
  void toggle_stash_panel() override;
  void restore_stashed_prompt(std::size_t index) override;
  void delete_stashed_prompt(std::size_t index) override;
  QMetaObject::Connection on_stash_changed(QObject* context, std::function<void()> fn) override;

  // After the view's change: the dock hears of the stash only when it changed, not on every
  // keystroke.
  void announce();

 signals:
  void stashChanged();

 private:
  ChatView& view_;
  std::vector<StashedPrompt> entries_;
  bool open_ = false;
  std::size_t selection_ = 0;
  std::optional<std::chrono::steady_clock::time_point> stashed_at_;
  // What the dock last heard: entry times, open, selection, the latest Ctrl+S.
  std::tuple<std::vector<std::chrono::system_clock::time_point>, bool, std::size_t,
             std::optional<std::chrono::steady_clock::time_point>>
      announced_;
};

}  // namespace qc::chat
