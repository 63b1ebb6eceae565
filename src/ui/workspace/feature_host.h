#pragma once
// How a feature plugs into the window: the panels it puts in the frame's slots (made when first
// shown), its palette commands, the actions it answers and the settings keys it follows. A
// feature is one module with one `Feature` registered at start-up; the frame never names it.

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/action.h"
#include "ui/workspace/window_services.h"

namespace qc {
class Session;
}

namespace qc::ui {

// The places of the frame a panel can go.
enum class Slot : std::uint8_t {
  SidebarColumn,   // left of the chat card ("sidebar-host")
  MainCard,        // the card's body under the header, one view per thread ("chat-host")
  RightPanel,      // beside the chat column: the project panel, or the thread's surface
  BottomDrawer,    // under the chat column inside the card, per thread
  FloatingWindow,  // over the chat column
  Page,            // in place of the workspace's regions (the settings window, "settings-host")
  Overlay,         // over the whole window (the palette, dialogs of a feature)
};
inline constexpr std::size_t kSlotCount = 7;

// A right-panel surface's row in the surface picker.
struct SurfaceEntry {
  std::string label;     // "Subagents"
  std::string key;       // the picker's letter, "S"
  std::string icon;      // "bot"
  bool wide = false;     // the chat column keeps 360 px beside it
};

// What a hidden surface tells the header's live light.
struct LiveState {
  bool on = false;
  bool pulse = false;
};

struct Panel {
  std::string id;  // the panel's element id ("terminal-drawer", "subagents-panel")
  Slot slot = Slot::RightPanel;
  QUrl component;  // its QML, loaded with `model` set to the view model
  // One view model per thread (made when that thread first shows it) instead of one.
  bool per_thread = false;
  // The view model, made the first time the panel shows (`thread` is set for per-thread panels).
  // One without a parent is the frame's from then on; a feature may hand out one it keeps.
  std::function<QObject*(Session* thread)> make;
  // Whether it shows now, for the active thread (none for a per-thread panel without one). A
  // right-panel surface shows when it is the thread's surface instead; a main-card panel shows for
  // the active thread. None: it always shows.
  std::function<bool(Session* active)> shown;
  // Right panel: set for a surface of the picker; a panel without it is the fallback shown when the
  // thread has no surface (and its `shown` says so).
  std::optional<SurfaceEntry> surface;
  // A surface that cannot open for the active thread (the picker greys it out).
  std::function<bool(Session* active)> available;
  // A surface's contribution to the live light while another panel is in front.
  std::function<LiveState(Session& active)> live;
  // A right-panel surface's width (its column, margins included) beside the chat in a body of
  // that width; none: 292 px.
  std::function<qreal(qreal body_width)> width;
  // It shows running turns' times: while it is in sight the workspace's tick redraws every time.
  bool shows_running_times = false;
};

// A palette command: a row the palette lists among its own, run when chosen.
struct CommandRow {
  std::string group = "Actions";
  std::string label;
  std::optional<std::string> label_suffix;
  std::optional<std::string> detail;
  std::string icon;
  std::vector<std::string> keywords;
  bool needs_query = false;  // listed only once something is typed
  // The action it runs (its key's label shows beside the row), or a run of its own.
  std::optional<toolkit::ActionTypeId> action;
  std::function<void()> run;
};
using CommandSource = std::function<std::vector<CommandRow>()>;

// The window's side that features register with (`WindowCore` implements it).
class FrameModel;

class FeatureHost {
 public:
  virtual ~FeatureHost() = default;

  // The frame itself: its layout state, surfaces, menus, dialogs and the requests between features.
  virtual FrameModel& frame() = 0;

  // The program's services (workspace, settings, jobs, key map, …).
  virtual WindowServices& services() = 0;

  virtual void add_panel(Panel panel) = 0;
  // Rows the palette asks for each time it builds its root page, after its own.
  virtual void add_commands(CommandSource source) = 0;
  // Answers the action while the keys are anywhere in the window (after the focused views had it);
  // the handler answers false to pass it on.
  virtual void on_action(toolkit::ActionTypeId action, std::function<bool()> handler) = 0;
  template <typename A>
  void on_action(std::function<bool()> handler) {
    on_action(A::static_type_id(), std::move(handler));
  }
  // Binds a keystroke to an action in a key context (empty: global), beside the program's table.
  virtual void bind_key(std::string keystroke, std::shared_ptr<const toolkit::Action> action, std::string context) = 0;
  // Runs `fn` with the changed keys whenever one of `keys` changed; for the feature's lifetime.
  virtual void follow_settings(std::vector<std::string> keys, std::function<void(const QStringList&)> fn) = 0;

  // Runs an action's handlers as a key press would (one feature asking another); true when one took it.
  virtual bool trigger(toolkit::ActionTypeId action) = 0;
  template <typename A>
  bool trigger() {
    return trigger(A::static_type_id());
  }
  // The panels' shown state changed outside the workspace's own signals: the frame reads it again.
  virtual void refresh() = 0;
  // Whether the panel shows now, and its view model once made (for the active thread when per thread).
  virtual bool panel_shown(std::string_view id) const = 0;
  virtual QObject* panel_model(std::string_view id, Session* thread = nullptr) const = 0;
};

class Feature {
 public:
  virtual ~Feature() = default;
  // Registers everything the feature brings; called once, before the window's root view loads.
  virtual void attach(FeatureHost& host) = 0;
};

}  // namespace qc::ui
