#pragma once
// How a feature plugs into the window: the panels it puts in the frame's slots (made when first
// shown), its palette commands, the actions it answers and the settings keys it follows, and the
// frame's operations it acts through. A feature is one module with one `Feature` registered at
// start-up; the frame never names it, and it never sees the frame itself.

#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "toolkit/action.h"
#include "ui/workspace/window_services.h"
#include "workspace/thread_menus.h"
#include "workspace/thread_order.h"

namespace qc {
class Session;
struct AppState;
struct WorkspaceToast;
}
namespace qc::toolkit {
class KeyMap;
}

namespace qc::ui {

class DialogContent;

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
  // A bottom-drawer panel's height for the one wanted (stored, or dragged to) in a window of that
  // height (0 before it is laid out); none: the height as wanted.
  std::function<qreal(qreal wanted, qreal window_height)> height;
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

// A right-panel surface as the picker lists it.
struct SurfaceInfo {
  std::string id;
  SurfaceEntry entry;
  bool available = true;
};

// What changed in the frame (`FeatureHost::on_frame_change`).
enum class FrameChange : std::uint8_t {
  ActiveThread = 1,  // the active thread, or the workspace under it
  Surface = 2,       // which panels show, the right panel's surface
  Layout = 4,        // the window's sizes, drags and the number hints
};
inline constexpr FrameChange operator|(FrameChange a, FrameChange b) {
  return FrameChange(std::uint8_t(a) | std::uint8_t(b));
}
inline constexpr bool operator&(FrameChange a, FrameChange b) { return (std::uint8_t(a) & std::uint8_t(b)) != 0; }
inline constexpr FrameChange kAnyFrameChange = FrameChange::ActiveThread | FrameChange::Surface | FrameChange::Layout;

// The window's side that features register with and act on the frame through (`FrameModel`
// implements it). Its operations are the frame's own: its slots and surfaces, menus, dialogs,
// toasts, focus and the walk through the threads; what one feature asks of another goes as a
// typed action (`trigger`, ui/workspace/window_actions.h).
class FeatureHost {
 public:
  using MenuChoice = std::function<void(const MenuAction&)>;

  virtual ~FeatureHost() = default;

  // The program's services (workspace, settings, jobs, key map, …).
  virtual WindowServices& services() = 0;
  Workspace* workspace() { return services().workspace; }
  // An object that lives as long as the host (`HostPointer`).
  virtual QObject& lifetime() = 0;

  // ---- registering, before the root view loads ----
  virtual void add_panel(Panel panel) = 0;
  // Rows the palette asks for each time it builds its root page, after its own.
  virtual void add_commands(CommandSource source) = 0;
  // Answers the action while the keys are anywhere in the window (after the focused views had it),
  // or when a feature sends it. The handler takes nothing or the action (`const A&`, for one with
  // fields) and answers false to pass it on.
  virtual void on_action(toolkit::ActionTypeId action, std::function<bool(const toolkit::Action*)> handler) = 0;
  template <typename A, typename F>
  void on_action(F handler) {
    on_action(A::static_type_id(), [h = std::move(handler)](const toolkit::Action* action) mutable -> bool {
      if constexpr (std::is_invocable_v<F&, const A&>)
        return action && h(static_cast<const A&>(*action));
      else
        return h();
    });
  }
  // Binds a keystroke to an action in a key context (empty: global), beside the program's table.
  virtual void bind_key(std::string keystroke, std::shared_ptr<const toolkit::Action> action, std::string context) = 0;
  // Runs `fn` with the changed keys whenever one of `keys` changed; for the feature's lifetime.
  virtual void follow_settings(std::vector<std::string> keys, std::function<void(const QStringList&)> fn) = 0;
  // Runs `fn` while `receiver` lives whenever one of `which` changed in the frame.
  virtual void on_frame_change(FrameChange which, QObject* receiver, std::function<void()> fn) = 0;
  // Writes the feature's part of state.json into every saved state, after the window's own.
  virtual void add_state_writer(std::function<void(AppState&)> write) = 0;

  // ---- requests between features ----
  // Runs an action's handlers as a key press would; true when one took it.
  virtual bool trigger(const toolkit::Action& action) = 0;
  // A data-less action by its type.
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
  // Every palette command the features offer now.
  virtual std::vector<CommandRow> commands() const = 0;

  // ---- the layout ----
  virtual qreal viewport_width() const = 0;
  // The chat column and the right panel together, as laid out.
  virtual qreal body_width() const = 0;
  virtual bool sidebar_open() const = 0;
  virtual void set_sidebar_open(bool open) = 0;
  // A page stands in place of the workspace's regions.
  virtual bool page_shown() const = 0;
  // The bottom drawer's edge dragged (window coordinates).
  virtual void start_drawer_resize(qreal pointer_y) = 0;
  virtual void move_pointer(qreal x, qreal y) = 0;
  virtual void release_pointer() = 0;

  // ---- the right panel's surfaces ----
  virtual std::vector<SurfaceInfo> surfaces() const = 0;
  // The active thread's surface (the window's own without a thread), and another thread's.
  virtual std::optional<std::string> current_surface() const = 0;
  virtual std::optional<std::string> surface_of(const Session& thread) const = 0;
  // A surface that cannot open for the active thread is not set.
  virtual void set_surface(std::optional<std::string> surface) = 0;
  virtual void set_surface_of(const Session& thread, std::optional<std::string> surface) = 0;
  virtual void toggle_surface(const std::string& surface) = 0;
  // The right panel's toggle: the surface picker, or nothing when a surface shows.
  virtual void toggle_right_panel() = 0;

  // ---- menus, dialogs, messages ----
  // The frame's one menu at a window position; the choice goes to `choose`.
  virtual void open_menu(Menu menu, QPointF at, MenuChoice choose) = 0;
  // Where the pointer is over the window.
  virtual QPointF pointer() const = 0;
  // Runs a chosen thread menu entry on the threads it captured (looked up again); true when it
  // acted on them.
  virtual bool run_thread_command(const MenuAction& action) = 0;
  // Asks in the frame's one confirmation dialog; `yes` runs only while the workspace lives, `no`
  // on every other way out.
  virtual void ask(const std::string& message, bool destructive, std::function<void()> yes,
                   std::function<void()> no = {}) = 0;
  // A dialog with the feature's content (which the frame owns from now on) and its footer buttons.
  virtual void show_dialog(QString title, int width, QUrl component, DialogContent* content) = 0;
  virtual void toast(std::string kind, std::string title, std::string message = {}) = 0;
  // A toast with its link or button (workspace/workspace_services.h).
  virtual void show_toast(WorkspaceToast toast) = 0;
  // Puts the text on the clipboard and says so; nothing without a text.
  virtual void copy(const std::optional<std::string>& text, const char* notice) = 0;
  // The key map the window's labels come from, and the label of the key bound to an action
  // ("Ctrl+Shift+M") in a key context; none unbound.
  virtual const toolkit::KeyMap* key_map() const = 0;
  virtual std::optional<std::string> shortcut_label(toolkit::ActionTypeId action,
                                                    std::string_view context = {}) const = 0;
  template <typename A>
  std::optional<std::string> shortcut_label(std::string_view context = {}) const {
    return shortcut_label(A::static_type_id(), context);
  }

  // ---- focus and the threads in the keyboard's order ----
  // The active thread's main view takes the keys.
  virtual void focus_main() = 0;
  // One feature supplies the order; without one, every listed thread in project order.
  virtual void set_thread_order(std::function<std::vector<NavEntry>()> order) = 0;
  virtual std::vector<NavEntry> thread_order() const = 0;
  virtual void focus_entry(const NavEntry& entry) = 0;
  // Ctrl held alone for a moment: the places of the order show.
  virtual bool number_hints_shown() const = 0;
};

// A view's handle on the host: null once the window's frame is gone (the views a feature made
// may outlive it until the event loop deletes them).
class HostPointer {
 public:
  HostPointer() = default;
  explicit HostPointer(FeatureHost& host) : host_(&host), alive_(&host.lifetime()) {}
  FeatureHost* get() const { return alive_ ? host_ : nullptr; }
  FeatureHost* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  FeatureHost* host_ = nullptr;
  QPointer<QObject> alive_;
};

class Feature {
 public:
  virtual ~Feature() = default;
  // Registers everything the feature brings; called once, before the window's root view loads.
  virtual void attach(FeatureHost& host) = 0;
};

}  // namespace qc::ui
