#include "ui/sidebar/search_loads.h"

#include <algorithm>
#include <thread>

#include "session/session.h"

namespace qc::sidebar {

SearchLoads::SearchLoads(std::size_t width, std::function<void()> loaded, QObject* parent)
    : QObject(parent), width_(std::max<std::size_t>(width, 1)), loaded_(std::move(loaded)) {}

void SearchLoads::want(const std::vector<Session*>& threads) {
  queue_.clear();
  for (Session* s : threads) {
    if (!s || s->items_loaded()) continue;
    if (!s->items_loading()) {
      queue_.emplace_back(s);
    } else if (std::find(running_.begin(), running_.end(), s) == running_.end()) {
      // Read for something else (the thread was opened): the search looks again once it is in.
      follow(s);
    }
  }
  start_more();
}

void SearchLoads::follow(Session* s) {
  connect(s, &Session::items_loading_changed, this, &SearchLoads::start_more, Qt::UniqueConnection);
  running_.emplace_back(s);
}

bool SearchLoads::pending() const {
  return !queue_.empty() || std::any_of(running_.begin(), running_.end(), [](const QPointer<Session>& s) {
           return s && s->items_loading();
         });
}

void SearchLoads::start_more() {
  const std::size_t before = running_.size();
  std::erase_if(running_, [](const QPointer<Session>& s) { return !s || !s->items_loading(); });
  bool ended = running_.size() < before;
  while (running_.size() < width_ && !queue_.empty()) {
    QPointer<Session> s = queue_.front();
    queue_.pop_front();
    if (!s || s->items_loaded() || s->items_loading()) continue;
    s->load_items_in_background();
    if (!s->items_loading()) {
      ended = true;  // read at once (no jobs) or not at all
      continue;
    }
    follow(s.data());
  }
  if (ended && loaded_) loaded_();
}

std::size_t search_load_width() {
  // Half the cores, at least one and at most four: the window and the agents keep the rest.
  return std::clamp<std::size_t>(std::thread::hardware_concurrency() / 2, 1, 4);
}

}  // namespace qc::sidebar
