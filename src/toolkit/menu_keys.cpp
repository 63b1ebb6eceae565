#include "toolkit/menu_keys.h"

#include <QtCore/qnamespace.h>

namespace qc::toolkit {

bool is_menu_walk_key(int key) {
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    default: return false;
  }
}

int menu_step(const std::vector<bool>& usable, int current, int key, int page) {
  const int n = static_cast<int>(usable.size());
  auto ok = [&](int i) { return i >= 0 && i < n && usable[static_cast<std::size_t>(i)]; };
  auto first_from = [&](int from, int step) {
    for (int i = from; i >= 0 && i < n; i += step)
      if (ok(i)) return i;
    return -1;
  };
  const int first = first_from(0, 1);
  if (first < 0 || !is_menu_walk_key(key)) return current;
  const int last = first_from(n - 1, -1);
  switch (key) {
    case Qt::Key_Home: return first;
    case Qt::Key_End: return last;
    case Qt::Key_Down:
    case Qt::Key_Up: {
      const int step = key == Qt::Key_Down ? 1 : -1;
      int row = current < 0 || current >= n ? (step > 0 ? -1 : n) : current;
      for (int i = 0; i < n; ++i) {
        row = ((row + step) % n + n) % n;
        if (ok(row)) return row;
      }
      return current;
    }
    default: {  // a page: as many usable entries on as a page holds, the end at most
      const int step = key == Qt::Key_PageDown ? 1 : -1;
      if (current < 0 || current >= n) return step > 0 ? first : last;
      int row = current;
      for (int moved = 0, i = current + step; i >= 0 && i < n && moved < page; i += step)
        if (ok(i)) {
          row = i;
          ++moved;
        }
      return row;
    }
  }
}

}  // namespace qc::toolkit
