#pragma once
// A page of the settings window: it builds its sections from what the window shows now, and
// answers the clicks on its controls by element id. The window owns one object per page for its
// whole life, so a page may keep state between renders (a check's result, a pending action).
#include <QtCore/QString>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/settings/widgets/settings_rows.h"

class QObject;

namespace qc {
class Workspace;
struct Settings;
namespace jobs {
class Jobs;
}
namespace settings {
class SettingsEngine;
struct ScopedSettings;
}  // namespace settings
}  // namespace qc

namespace qc::ui {

// A click, a pick or a typed value on one of the page's controls.
struct PageEvent {
  enum class Kind {
    Toggle,  // a switch: `part` is its id
    Choose,  // a menu of choices: `value` is the chosen one
    Press,   // a button
    Step,    // a stepper's button: `value` is the number it offered
    Pick,    // an entry of a menu button or of the row's context menu: `value` is its index
  };
  Kind kind = Kind::Press;
  QString row;   // the row's id (or its container's)
  QString part;  // the control's element id; "context-menu" for the row's context menu
  long long value = 0;
};

// What a page reads and acts through; the settings view implements it.
class PageHost {
 public:
  virtual ~PageHost() = default;
  // Where every settings write goes; none: nothing is written.
  virtual settings::SettingsEngine* engine() const = 0;
  virtual Workspace* workspace() const = 0;
  virtual jobs::Jobs* jobs() const = 0;
  // The settings the rows show now, and the scope they were computed in (none off the scope's pages).
  virtual const Settings& shown_settings() const = 0;
  virtual const settings::ScopedSettings* scoped_settings() const = 0;
  // The receiver of the page's background work: it dies with the view, and the work's answer
  // with it.
  virtual QObject* context() = 0;
  // The page's own state changed: render again.
  virtual void render_page() = 0;
  // Hands a folder or an address to the desktop's opener.
  virtual void open_externally(const QString& target) = 0;
  // The id of the page the window shows (also while the window is closed), and whether the
  // window is open.
  virtual const std::string& shown_page() const = 0;
  virtual bool window_open() const = 0;
  // Shows another page by its id (a link from one page to another); an unknown id changes nothing.
  virtual void show_page(std::string_view id) = 0;
  // A page's badge changed: the navigation renders again.
  virtual void render_navigation() = 0;
  // A window notification ("success", "error"), such as an update's outcome.
  virtual void toast(const std::string& kind, const std::string& title) = 0;
  // Whether the fold with this id is open (the window keeps the open folds).
  virtual bool fold_open(const std::string& id) const = 0;
};

class SettingsPage {
 public:
  virtual ~SettingsPage() = default;
  // Called once, when the window is made: a page follows what it shows here (with the host's
  // context as the receiver, so nothing follows after the window is gone).
  virtual void attach(PageHost& host) {}
  // Called on every render while the page shows.
  virtual std::vector<SettingsSectionData> sections(PageHost& host) = 0;
  // The page became the one shown (also when the window opens on it).
  virtual void shown(PageHost& host) {}
  // True when the event was the page's.
  virtual bool handle(const PageEvent& event, PageHost& host) { return false; }
  // The view model of a section's own content ("diagnostics"), which its QML lays out; none for
  // a content the page does not draw itself.
  virtual QObject* view_model(const QString& content) { return nullptr; }
  // The QML component of the page's module that draws a content, made with the content's view
  // model as its `model`; empty for a content the window's own QML draws.
  virtual QString view_component(const QString& content) const { return {}; }
  // The sections of the last render are drawn by a view of the page's own, not by the page list.
  virtual bool draws_rows() const { return false; }
  // The page's navigation row's badge ("2 updates"); empty for none.
  virtual QString badge(const PageHost& host) const { return {}; }
  // The window restored the defaults of every setting.
  virtual void defaults_restored(PageHost& host) {}
};

}  // namespace qc::ui
