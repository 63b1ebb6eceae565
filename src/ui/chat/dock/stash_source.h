#pragma once
// The stash the dock shows. Its owner (the chat view's stash) keeps the prompts and the panel's
// state; the dock draws them and hands its clicks back, so there is one stash per thread pane.
#include <QMetaObject>
#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qc::dock {

// A prompt the user set aside (Ctrl+S) to bring back later.
struct StashedPrompt {
  std::string text;
  std::vector<std::string> attachments;
  std::uint64_t created_ms = 0;
};

struct StashState {
  std::vector<StashedPrompt> prompts;  // oldest first
  bool open = false;
  std::size_t selection = 0;
  std::optional<std::chrono::steady_clock::time_point> stashed_at;  // the latest Ctrl+S
};

class StashSource {
 public:
  virtual ~StashSource() = default;
  virtual StashState stash_state() const = 0;
  // The badge and the header: opens or closes the panel on the newest entry.
  virtual void toggle_stash_panel() = 0;
  // Into the composer (a draft there goes into the stash in its place).
  virtual void restore_stashed_prompt(std::size_t index) = 0;
  virtual void delete_stashed_prompt(std::size_t index) = 0;
  // Calls `fn` (in `context`'s thread) whenever the state changes.
  virtual QMetaObject::Connection on_stash_changed(QObject* context, std::function<void()> fn) = 0;
};

}  // namespace qc::dock

#define QC_DOCK_STASH_SOURCE_IID "org.quorline.dock.StashSource"
Q_DECLARE_INTERFACE(qc::dock::StashSource, QC_DOCK_STASH_SOURCE_IID)
