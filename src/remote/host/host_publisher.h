#pragma once
// The publish pass: the `state` text put together from each thread's kept summary text, and each
// followed thread's window written from kept item texts and fingerprints.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "remote/protocol/server_message.h"

namespace qc {
class Session;
class Workspace;
struct ItemChanges;
}  // namespace qc

namespace qc::remote {

class HostLink;
struct HostState;

// The largest window one `thread` message carries; a longer one goes as several.
inline constexpr std::size_t kThreadWindowBytes = 16u * 1024 * 1024;

class HostPublisher {
 public:
  HostPublisher(Workspace& workspace, HostLink& link, HostState& state);
  ~HostPublisher();

  void publish();
  ServerState state() const;

  void thread_changed(const Session& thread);
  void items_updated(const Session& thread, const ItemChanges& changes);
  void thread_removed(const Session& thread);

 private:
  struct Summary {
    std::string text;  // empty: not written yet, or not writable
    bool fresh = false;
  };
  struct Items {
    std::vector<std::string> texts;
    std::vector<std::uint64_t> prints;
    std::vector<bool> stale;  // to write again
    bool all_stale = true;
  };
  const std::string& summary_text(const Session& thread, const std::string& project);
  void refresh_items(const Session& thread, Items& items);
  void send_window(std::uint64_t client, const std::string& summary, const std::string& detail, const Items& items,
                   std::size_t from);
  std::string state_text();

  Workspace& workspace_;
  HostLink& link_;
  HostState& state_;
  std::unordered_map<const Session*, Summary> summaries_;
  std::unordered_map<const Session*, Items> items_;
};

}  // namespace qc::remote
