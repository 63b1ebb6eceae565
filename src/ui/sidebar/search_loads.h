#pragma once
// The threads a text search still has to read from their files: a few at a time on the jobs,
// so a search over many unopened threads neither holds the window nor fills the pool.

#include <QObject>
#include <QPointer>

#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

namespace qc {
class Session;
}

namespace qc::sidebar {

class SearchLoads : public QObject {
  Q_OBJECT

 public:
  // `loaded` runs after each read this started has ended (the search looks again then).
  SearchLoads(std::size_t width, std::function<void()> loaded, QObject* parent = nullptr);

  // What the current query waits for, in the order to read: it replaces whatever earlier
  // queries still had queued. Reads already under way finish.
  void want(const std::vector<Session*>& threads);
  // Reads queued or under way.
  bool pending() const;

 private:
  void start_more();
  void follow(Session* s);
  std::size_t width_;
  std::function<void()> loaded_;
  std::deque<QPointer<Session>> queue_;
  std::vector<QPointer<Session>> running_;
};

// How many thread files a search reads at once.
std::size_t search_load_width();

}  // namespace qc::sidebar
