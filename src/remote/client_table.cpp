#include "remote/client_table.h"

namespace qc::remote {

void ClientTable::enter(std::uint64_t client, Connection connection) {
  std::lock_guard lock(mu_);
  boxes_[client].connection = std::move(connection);
}

void ClientTable::remove(std::uint64_t client) {
  std::lock_guard lock(mu_);
  auto it = boxes_.find(client);
  if (it == boxes_.end() || it->second.removed) return;
  it->second.removed = true;
  if (!it->second.wake_pending) {
    it->second.wake_pending = true;
    it->second.connection.wake();
  }
}

bool ClientTable::push_locked(std::uint64_t client, Outbox& box, std::string text) {
  if (box.removed) return false;
  if (box.bytes + box.backlog + text.size() > max_queued_) {
    // A client that stopped reading is let go rather than the host's memory.
    box.removed = true;
    box.texts.clear();
    box.bytes = 0;
    box.connection.drop();
    return false;
  }
  box.bytes += text.size();
  box.texts.push_back(std::move(text));
  if (!box.wake_pending) {
    box.wake_pending = true;
    box.connection.wake();
  }
  (void)client;
  return true;
}

bool ClientTable::push(std::uint64_t client, std::string text) {
  std::lock_guard lock(mu_);
  auto it = boxes_.find(client);
  if (it == boxes_.end()) return false;
  return push_locked(client, it->second, std::move(text));
}

void ClientTable::push_all(const std::string& text) {
  std::lock_guard lock(mu_);
  for (auto& [client, box] : boxes_) push_locked(client, box, text);
}

ClientTable::Taken ClientTable::take(std::uint64_t client, std::size_t room) {
  Taken out;
  std::lock_guard lock(mu_);
  auto it = boxes_.find(client);
  if (it == boxes_.end()) {
    out.closed = true;
    return out;
  }
  Outbox& box = it->second;
  std::size_t handed = 0;
  while (!box.texts.empty() && (out.texts.empty() || handed + box.texts.front().size() <= room)) {
    handed += box.texts.front().size();
    box.bytes -= box.texts.front().size();
    out.texts.push_back(std::move(box.texts.front()));
    box.texts.pop_front();
  }
  box.wake_pending = false;
  out.closed = box.removed && box.texts.empty();
  return out;
}

void ClientTable::set_backlog(std::uint64_t client, std::size_t bytes) {
  std::lock_guard lock(mu_);
  if (auto it = boxes_.find(client); it != boxes_.end()) it->second.backlog = bytes;
}

std::size_t ClientTable::queued_bytes(std::uint64_t client) const {
  std::lock_guard lock(mu_);
  auto it = boxes_.find(client);
  return it == boxes_.end() ? 0 : it->second.bytes + it->second.backlog;
}

void ClientTable::forget(std::uint64_t client) {
  std::lock_guard lock(mu_);
  boxes_.erase(client);
}

}  // namespace qc::remote
