#pragma once
// The chat of each thread in the window's main card: a thread gets its chat when it is first
// shown and keeps it (composer text and all) until the thread goes; only the active one shows.

#include "ui/workspace/feature_host.h"

namespace qc::chat {

class ChatPane;

class ChatFeature : public ui::Feature {
 public:
  void attach(ui::FeatureHost& host) override;
};

// The thread's pane, once made.
ChatPane* chat_pane(const ui::FeatureHost& host, Session* thread);

}  // namespace qc::chat
