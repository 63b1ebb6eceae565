#pragma once
// The window's own state: whether the sidebar shows and how wide, the drawer's height, and each
// thread's right-panel surface. The sizes go into state.json
// through the workspace's save; the rest lives as long as the window.

#include <QtCore/QObject>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "store/app_state.h"
#include "ui/workspace/frame_rules.h"

namespace qc::ui {

class WindowState : public QObject {
  Q_OBJECT
 public:
  explicit WindowState(QObject* parent = nullptr) : QObject(parent) {}

  bool sidebar_open() const { return sidebar_open_; }
  void set_sidebar_open(bool open);
  float sidebar_width() const { return sidebar_width_; }
  void set_sidebar_width(float width);
  float drawer_height() const { return drawer_height_; }
  void set_drawer_height(float height);

  // A thread's surface by the workspace's thread key; key 0 is the one shown without a thread.
  std::optional<std::string> surface(std::uint64_t thread_key) const;
  void set_surface(std::uint64_t thread_key, std::optional<std::string> surface);
  // Forgets the surfaces of threads `alive` no longer knows.
  template <typename Alive>
  void prune_surfaces(Alive alive) {
    for (auto it = surfaces_.begin(); it != surfaces_.end();)
      it = it->first != 0 && !alive(it->first) ? surfaces_.erase(it) : std::next(it);
  }

  // The sizes as state.json keeps them: whole pixels, and none for the default.
  void restore(const AppState& state);
  void write(AppState& state) const;

 signals:
  void changed();

 private:
  bool sidebar_open_ = true;
  float sidebar_width_ = kSidebarDefaultWidth;
  float drawer_height_ = kDrawerDefaultHeight;
  std::map<std::uint64_t, std::string> surfaces_;
};

}  // namespace qc::ui
