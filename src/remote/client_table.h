#pragma once
// The welcomed clients of a link server and their outgoing queues, behind the server's one lock.
// Senders on any thread push finished texts; a client's connection on the listener thread takes
// them. The lock is never held during network I/O.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qc::remote {

class ClientTable {
 public:
  // Called on the listener thread.
  struct Connection {
    std::function<void()> wake;  // posts a drain to the connection; never runs it here
    std::function<void()> drop;  // posts the end of a client whose queue grew past its bound
  };

  explicit ClientTable(std::size_t max_queued) : max_queued_(max_queued) {}

  void enter(std::uint64_t client, Connection connection);
  // Removes the entry: the connection writes what was queued, then ends.
  void remove(std::uint64_t client);

  // False when the client is not in the table (the text is dropped).
  bool push(std::uint64_t client, std::string text);
  void push_all(const std::string& text);

  struct Taken {
    std::vector<std::string> texts;
    bool closed = false;  // removed from the table and nothing is left
  };
  // What a connection may write now: texts until `room` bytes are handed over.
  Taken take(std::uint64_t client, std::size_t room);
  // What the connection's socket still holds unwritten, counted against the bound.
  void set_backlog(std::uint64_t client, std::size_t bytes);
  // The bytes waiting for a client: its queue and its socket's.
  std::size_t queued_bytes(std::uint64_t client) const;
  // Forgets a connection that has ended.
  void forget(std::uint64_t client);

 private:
  struct Outbox {
    Connection connection;
    std::deque<std::string> texts;
    std::size_t bytes = 0;
    std::size_t backlog = 0;
    bool removed = false;
    bool wake_pending = false;
  };
  bool push_locked(std::uint64_t client, Outbox& box, std::string text);

  const std::size_t max_queued_;
  mutable std::mutex mu_;
  // Entries stay until their connection forgets them, so a removed client still writes its queue.
  std::map<std::uint64_t, Outbox> boxes_;
};

}  // namespace qc::remote
