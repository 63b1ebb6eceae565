#include "ui/settings/settings_feature.h"

#include <QtQml/QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>

#include "actions/actions.h"
#include "settings/settings_engine.h"
#include "ui/settings/settings_view.h"
#include "ui/workspace/window_actions.h"
#include "workspace/target_project.h"
#include "workspace/workspace.h"

Q_IMPORT_QML_PLUGIN(Quorline_SettingsPlugin)

namespace qc::ui {
namespace {

struct SearchEntry {
  const char* label;
  const char* section;
};
// What the palette finds of the settings until the window has its own search.
constexpr SearchEntry kSearchEntries[] = {
    {"Project order", "General"},
    {"Auto-resume limited threads", "General"},
    {"Snooze limited threads", "General"},
    {"Working section (beta)", "General"},
    {"Auto-settle merged threads", "General"},
    {"Auto-settle inactive threads", "General"},
    {"Unpin confirmation", "General"},
    {"Settle confirmation", "General"},
    {"Delete confirmation", "General"},
    {"Quit shortcut", "General"},
    {"Close confirmation", "General"},
    {"Thread notifications", "Behavior"},
    {"In-app notifications", "Behavior"},
    {"Time format", "Behavior"},
    {"Response streaming", "Behavior"},
    {"Fold finished turns", "Behavior"},
    {"Show costs", "Behavior"},
    {"Hide whitespace changes", "Behavior"},
    {"Diff layout", "Behavior"},
    {"Send shortcut", "Behavior"},
    {"Follow-up behavior", "Behavior"},
    {"Background activity", "Behavior"},
    {"Thread cards", "Appearance"},
    {"Theme", "Themes"},
    {"Providers", "Providers"},
    {"Usage", "Usage"},
    {"Allow remote connections", "Connections"},
    {"Keybindings", "Keybindings"},
    {"Archived threads", "Archive"},
    {"About", "About"},
};

std::vector<CommandRow> settings_commands(FeatureHost& frame, SettingsView& window) {
  std::vector<CommandRow> rows;
  CommandRow usage;
  usage.label = "Open usage";
  usage.icon = "chart-no-axes-column";
  usage.keywords = {"cost", "tokens", "limits"};
  usage.action = actions::OpenUsage::static_type_id();
  usage.run = [&window] { window.open_page(QStringLiteral("Usage")); };
  rows.push_back(std::move(usage));

  CommandRow open;
  open.label = "Open settings";
  open.icon = "settings";
  open.keywords = {"preferences"};
  open.action = actions::OpenSettings::static_type_id();
  open.run = [&window] { window.open(); };
  rows.push_back(std::move(open));

  if (const Workspace* ws = frame.workspace())
    if (const auto z = target_project(*ws)) {
      CommandRow project;
      project.label = "Project settings";
      project.icon = "folder";
      project.detail = ws->projects()[*z].name;
      project.keywords = {"rename", "remove"};
      project.run = [&window, name = QString::fromStdString(ws->projects()[*z].name)] {
        window.open_page(QStringLiteral("General"), name);
      };
      rows.push_back(std::move(project));
    }

  for (const SearchEntry& e : kSearchEntries) {
    CommandRow row;
    row.group = "Settings";
    row.label = e.label;
    row.icon = "settings";
    row.detail = std::string("Settings \u00b7 ") + e.section;
    row.needs_query = true;
    row.run = [&window, section = QString::fromLatin1(e.section)] {
      window.open();
      window.showPageByTitle(section);
    };
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

SettingsFeature::SettingsFeature(SettingsView* view) : view_(view) {}

SettingsFeature::~SettingsFeature() = default;

void SettingsFeature::attach(FeatureHost& host) {
  FeatureHost& frame = host;
  if (!view_) {
    SettingsViewServices services;
    services.settings = host.services().settings;
    if (services.settings) {
      own_engine_ = std::make_unique<settings::SettingsEngine>(*services.settings);
      // As the program's: the scope lists the workspace's environments and writes through it.
      if (Workspace* ws = host.services().workspace) {
        own_engine_->set_environments(ws);
        settings::SettingsEngine* engine = own_engine_.get();
        QObject::connect(ws, &QObject::destroyed, engine, [engine] { engine->set_environments(nullptr); });
      }
      services.engine = own_engine_.get();
      // The scope's environments are the workspace's, as in the program.
      if (Workspace* ws = host.services().workspace) {
        own_engine_->set_environments(ws);
        QObject::connect(ws, &QObject::destroyed, own_engine_.get(),
                         [engine = own_engine_.get()] { engine->set_environments(nullptr); });
      }
    }
    services.workspace = host.services().workspace;
    services.catalog = host.services().catalog;
    services.jobs = host.services().jobs;
    services.pages.key_map = host.services().key_map;
    services.pages.toast = [&frame](const std::string& kind, const std::string& title) { frame.toast(kind, title); };
    own_view_ = std::make_unique<SettingsView>(std::move(services));
    view_ = own_view_.get();
  }
  SettingsView* window = view_;
  QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
  Panel page;
  page.id = "settings-window";
  page.slot = Slot::Page;
  page.component = QUrl(QStringLiteral("qrc:/qt/qml/Quorline/Settings/SettingsWindow.qml"));
  page.make = [window](Session*) { return window; };
  page.shown = [window](Session*) { return window->is_open(); };
  host.add_panel(std::move(page));
  QObject::connect(window, &SettingsView::openChanged, &context_, [&frame] { frame.refresh(); });

  host.on_action<actions::OpenSettings>([window] {
    window->toggle();
    return true;
  });
  host.on_action<actions::OpenUsage>([window] {
    window->open_page(QStringLiteral("Usage"));
    return true;
  });
  host.on_action<actions::CloseSettings>([window] {
    if (!window->is_open()) return false;
    window->closeAction();
    return true;
  });
  host.add_commands([&frame, window] { return settings_commands(frame, *window); });
  host.on_action<ClosePage>([window] {
    window->close();
    return true;
  });
  host.on_action<OpenSettings>([window, &frame](const OpenSettings& open) {
    // The scope names a project by its name, which every environment shares.
    QString name;
    if (const Workspace* ws = frame.workspace())
      for (const auto& project : ws->projects())
        if (project.path == open.project) name = QString::fromStdString(project.name);
    window->open_page(QString::fromStdString(open.page), name);
    return true;
  });
}

}  // namespace qc::ui
