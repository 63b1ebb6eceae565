#pragma once
// The publish pass: the `state` text put together from each thread's kept summary text, and each
// followed thread's window written from kept item texts and fingerprints.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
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

  // Projects, threads or their order may have changed: the next state is put together again
  // even when no summary changed.
  void layout_changed() { layout_changed_ = true; }
  void thread_changed(const Session& thread);
  void items_updated(const Session& thread, const ItemChanges& changes);
  // Only the address is read: also called while the session is destroyed.
  void thread_removed(const Session& thread);

 private:
  struct Summary {
    std::string text;  // empty: not written yet, or not writable
    bool fresh = false;
  };
  struct Items {
    std::vector<std::string> texts;
    std::vector<std::uint64_t> prints;
    std::size_t valid = 0;            // items from here on are new since the last refresh
    std::vector<std::size_t> dirty;   // earlier ones the session reported changed
    bool all_stale = true;
    std::uint64_t refresh = 0;        // which refresh these are
    std::uint64_t previous = 0;       // the one before it
    std::size_t first_rewritten = 0;  // the lowest position that refresh wrote again
  };
  // Which items await the user, kept from the sessions' item reports, so a long timeline is not
  // read whole for each summary.
  struct Open {
    bool known = false;
    std::size_t valid = 0;
    std::vector<std::size_t> dirty;
    std::set<std::size_t> open;
  };
  bool attention(const Session& thread);
  std::unordered_map<const Session*, Open> open_;
  // The host's threads by id, for the followed ones' lookup each pass.
  std::unordered_map<std::string, const Session*> ids_;
  struct Found {
    const Session* session = nullptr;
    std::size_t project = 0;
  };
  Found find(const std::string& id) const;
  const std::string& summary_text(const Session& thread, const std::string& project);
  void refresh_items(const Session& thread, Items& items);
  void send_window(std::uint64_t client, const std::string& summary, const std::string& detail, const Items& items,
                   std::size_t from);
  std::string state_text();

  Workspace& workspace_;
  HostLink& link_;
  HostState& state_;
  // Written again at the next pass; a state whose summaries all came out the same text, with the
  // same layout, is the last one again.
  bool rewrite_summaries();
  std::unordered_map<const Session*, Summary> summaries_;
  std::vector<const Session*> stale_summaries_;
  bool layout_changed_ = true;
  bool summary_moved_ = false;
  std::uint64_t refreshes_ = 0;  // numbers every refresh of any thread's items  // a summary's text changed since the state was last put together
  void publish_state();
  std::unordered_map<const Session*, Items> items_;
};

}  // namespace qc::remote
