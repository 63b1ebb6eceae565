#include "ui/workspace/window_state.h"

#include "ui/workspace/frame_rules.h"

#include <algorithm>
#include <cmath>

namespace qc::ui {
namespace {

std::optional<float> saved_size(float value, float fallback) {
  const float rounded = std::round(value);
  if (rounded == fallback) return std::nullopt;
  return rounded;
}

}  // namespace

void WindowState::set_sidebar_open(bool open) {
  if (sidebar_open_ == open) return;
  sidebar_open_ = open;
  emit changed();
}

void WindowState::set_sidebar_width(float width) {
  if (sidebar_width_ == width) return;
  sidebar_width_ = width;
  emit changed();
}

void WindowState::set_drawer_height(float height) {
  if (drawer_height_ == height) return;
  drawer_height_ = height;
  emit changed();
}

std::optional<std::string> WindowState::surface(std::uint64_t thread_key) const {
  const auto it = surfaces_.find(thread_key);
  if (it == surfaces_.end()) return std::nullopt;
  return it->second;
}

void WindowState::set_surface(std::uint64_t thread_key, std::optional<std::string> surface) {
  if (this->surface(thread_key) == surface) return;
  if (surface)
    surfaces_[thread_key] = std::move(*surface);
  else
    surfaces_.erase(thread_key);
  emit changed();
}

void WindowState::restore(const AppState& state) {
  sidebar_width_ = state.sidebar_width ? std::max(*state.sidebar_width, kSidebarMinWidth) : kSidebarDefaultWidth;
  drawer_height_ = state.terminal_height.value_or(kDrawerDefaultHeight);
  emit changed();
}

void WindowState::write(AppState& state) const {
  state.sidebar_width = saved_size(sidebar_width_, kSidebarDefaultWidth);
  state.terminal_height = saved_size(drawer_height_, kDrawerDefaultHeight);
}

}  // namespace qc::ui
