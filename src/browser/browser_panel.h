#pragma once
// The right panel's browser view of one thread, as much of it as the workspace needs now:
// whether it is the panel being shown. The panel's inner state keeps a copy of the flag
// (its page tools read it there), and both change together.

#include <QObject>
#include <QPointer>

#include <vector>

namespace qc {

class BrowserPanel : public QObject {
  Q_OBJECT
 public:
  struct Inner {
    bool shown = false;
  };
  explicit BrowserPanel(QObject* parent = nullptr) : QObject(parent) {}

  bool shown() const { return shown_; }
  const Inner& inner() const { return inner_; }
  // Sets the flag and its copy and redraws; the same value changes nothing and redraws nothing.
  void set_shown(bool shown);

 signals:
  void changed();

 private:
  bool shown_ = false;
  Inner inner_;
};

// The workspace's step after a render: only when the shown browser panel (none: no browser
// panel is shown) differs from the last one, every panel learns whether it is the shown one.
void update_shown_browser_panels(const std::vector<BrowserPanel*>& panels, BrowserPanel* shown,
                                 QPointer<BrowserPanel>& last_shown);

}  // namespace qc
