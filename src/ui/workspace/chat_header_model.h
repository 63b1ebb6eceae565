#pragma once
// The chat header's view model: the project breadcrumb, the delegating parent, the title in its
// three forms (plain for a draft, a button that opens the thread's menu, the rename field), the
// panel toggles and the right panel's live light. It opens its menus through the frame.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>
#include <optional>
#include <string_view>

#include "toolkit/action_table.h"
#include "ui/workspace/feature_host.h"

namespace qc {
class Session;
class Workspace;
}  // namespace qc

namespace qc::ui {

class FrameModel;  // ui/workspace/frame_model.h

// The panels whose toggles the header shows, by their element ids.
inline constexpr std::string_view kProjectPanelId = "project-panel";
inline constexpr std::string_view kTerminalDrawerId = "terminal-drawer";
inline constexpr std::string_view kTerminalSurfaceId = "terminal-panel";

class ChatHeaderModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the frame")
  Q_PROPERTY(QObject* frame READ frame_object WRITE set_frame NOTIFY changed)
  Q_PROPERTY(bool showSidebarButton READ show_sidebar_button NOTIFY changed)
  Q_PROPERTY(bool breadcrumbShown READ breadcrumb_shown NOTIFY changed)
  Q_PROPERTY(QString projectName READ project_name NOTIFY changed)
  Q_PROPERTY(QString projectInitials READ project_initials NOTIFY changed)
  Q_PROPERTY(int projectColor READ project_color NOTIFY changed)
  Q_PROPERTY(QString breadcrumbTooltip READ breadcrumb_tooltip NOTIFY changed)
  Q_PROPERTY(bool parentShown READ parent_shown NOTIFY changed)
  Q_PROPERTY(QString parentTitle READ parent_title NOTIFY changed)
  Q_PROPERTY(QString parentTooltip READ parent_tooltip NOTIFY changed)
  Q_PROPERTY(QString titleForm READ title_form NOTIFY changed)  // "none", "plain", "button", "rename"
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(bool detailsSelected READ details_selected NOTIFY changed)
  Q_PROPERTY(bool terminalAvailable READ terminal_available NOTIFY changed)
  Q_PROPERTY(bool terminalSelected READ terminal_selected NOTIFY changed)
  Q_PROPERTY(bool rightPanelSelected READ right_panel_selected NOTIFY changed)
  Q_PROPERTY(bool liveOn READ live_on NOTIFY changed)
  Q_PROPERTY(bool livePulse READ live_pulse NOTIFY changed)
  Q_PROPERTY(bool menuOpen READ menu_open NOTIFY changed)
  // The panel toggles' tooltips, each naming its key as bound ("Toggle main sidebar (Ctrl+B)").
  Q_PROPERTY(QString sidebarTooltip READ sidebar_tooltip NOTIFY changed)
  Q_PROPERTY(QString detailsTooltip READ details_tooltip NOTIFY changed)
  Q_PROPERTY(QString terminalTooltip READ terminal_tooltip NOTIFY changed)
  Q_PROPERTY(QString rightPanelTooltip READ right_panel_tooltip NOTIFY changed)
  // The rename field's actions (Dismiss cancels the rename).
  Q_PROPERTY(QObject* renameActions READ rename_actions CONSTANT)

 public:
  explicit ChatHeaderModel(QObject* parent = nullptr);

  QObject* frame_object() const;
  void set_frame(QObject* frame);
  // The delay that tells a single title click from a double click.
  void set_click_delay_ms(int ms) { click_timer_.setInterval(ms); }

  bool show_sidebar_button() const;
  bool breadcrumb_shown() const;
  QString project_name() const;
  QString project_initials() const;
  int project_color() const;
  QString breadcrumb_tooltip() const;
  bool parent_shown() const;
  QString parent_title() const;
  QString parent_tooltip() const;
  QString title_form() const;
  QString title() const;
  bool details_selected() const;
  bool terminal_available() const;
  bool terminal_selected() const;
  bool right_panel_selected() const;
  bool live_on() const;
  bool live_pulse() const;
  bool menu_open() const;
  QString sidebar_tooltip() const;
  QString details_tooltip() const;
  QString terminal_tooltip() const;
  QString right_panel_tooltip() const;
  toolkit::ActionTable* rename_actions() { return &rename_actions_; }

  // The header's panel toggles: the keys' actions.
  Q_INVOKABLE void toggleSidebar();
  Q_INVOKABLE void toggleProjectPanel();
  Q_INVOKABLE void toggleTerminal();
  Q_INVOKABLE void toggleRightPanel();
  Q_INVOKABLE void clickBreadcrumb();
  Q_INVOKABLE void clickParent();
  // A click on the title button: from the keyboard it opens the menu at once; a double click
  // starts renaming; a single click opens the menu after the delay unless a second one comes.
  Q_INVOKABLE void titleClicked(int click_count, int modifiers, bool from_keyboard);
  Q_INVOKABLE void chevronClicked();
  // Where the title button was last drawn (window coordinates).
  Q_INVOKABLE void setTitleBounds(qreal x, qreal y, qreal w, qreal h);
  // A right click on the header at a window position.
  Q_INVOKABLE void contextMenuAt(qreal x, qreal y);
  // The thread's menu under the title.
  Q_INVOKABLE void openThreadMenu();
  bool click_pending() const { return click_timer_.isActive(); }

  // ---- renaming in the title's place ----
  // The thread opens first when it is not the active one.
  void start_rename(Session* thread);
  Q_INVOKABLE void commitRename(const QString& text);
  Q_INVOKABLE void cancelRename();
  bool renaming() const { return rename_key_.has_value(); }
  std::optional<std::uint64_t> rename_key() const { return rename_key_; }

 signals:
  void changed();

 private:
  // What the header shows: told apart from what it showed, a change upstream that changes none
  // of it (most of the frame's layout changes) re-evaluates none of the header's bindings.
  struct Look {
    bool show_sidebar_button = false, breadcrumb_shown = false, parent_shown = false;
    QString project_name, project_initials, breadcrumb_tooltip, parent_title, parent_tooltip;
    int project_color = 0;
    QString title_form, title;
    bool details_selected = false, terminal_available = false, terminal_selected = false,
         right_panel_selected = false, live_on = false, live_pulse = false, menu_open = false;
    QString sidebar_tooltip, details_tooltip, terminal_tooltip, right_panel_tooltip;
    bool operator==(const Look&) const = default;
  };
  Look look() const;
  // Announces the header once what it shows is not what it showed.
  void follow_frame();
  void notify();

  Workspace* workspace() const;
  Session* active() const;
  Session* parent_thread() const;
  std::optional<std::size_t> breadcrumb_project() const;
  LiveState light() const;
  // "Toggle right panel (Ctrl+Alt+B)" for the global binding of A.
  template <typename A>
  QString toggle_tooltip(const char* text) const;

  QPointer<FrameModel> frame_;
  std::optional<Look> shown_;
  std::vector<QMetaObject::Connection> frame_changed_;
  std::optional<std::uint64_t> rename_key_;
  QTimer click_timer_;
  QRectF title_bounds_;
  toolkit::ActionTable rename_actions_;
};

}  // namespace qc::ui
