#include "ui/settings/settings_feature.h"

#include <QtQml/QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>

#include "actions/actions.h"
#include "catalog/catalog.h"
#include "modules/module_host.h"
#include "settings/settings_engine.h"
#include "ui/settings/settings_view.h"
#include "ui/workspace/window_actions.h"
#include "workspace/target_project.h"
#include "workspace/workspace.h"
#include "workspace/workspace_environments.h"

Q_IMPORT_QML_PLUGIN(Quorline_SettingsPlugin)

namespace qc::ui {
namespace {

// The pages' own actions first, then the window's, then the pages' rows that wait for a query.
std::vector<CommandRow> settings_commands(FeatureHost& frame, SettingsView& window) {
  const SettingsPageRegistry& pages = window.pages();
  std::vector<CommandRow> rows;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const SettingsPageEntry& page = pages.page(i);
    if (!page.action) continue;
    CommandRow row;
    row.label = page.action->label;
    row.icon = page.action->icon;
    row.keywords = page.action->keywords;
    row.action = page.action->action;
    row.run = [&window, id = QString::fromStdString(page.id)] { window.open_on_page(id); };
    rows.push_back(std::move(row));
  }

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

  for (const SettingsPageRegistry::CommandRow& e : pages.command_rows()) {
    CommandRow row;
    row.group = "Settings";
    row.label = e.row->label;
    row.icon = "settings";
    row.detail = std::string("Settings \u00b7 ") + e.row->section;
    row.needs_query = true;
    // Only the window decides which sections are pages: one that is not keeps the page shown.
    row.run = [&window, section = QString::fromStdString(e.row->section)] {
      window.open();
      window.showPageByTitle(section);
    };
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

SettingsFeature::SettingsFeature(SettingsView* view, const modules::ModuleHost* pool) : pool_(pool), view_(view) {}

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
        own_engine_->set_environments(&ws->environments());
        settings::SettingsEngine* engine = own_engine_.get();
        QObject::connect(ws, &QObject::destroyed, engine, [engine] { engine->set_environments(nullptr); });
      }
      services.engine = own_engine_.get();
      // The scope's environments are the workspace's, as in the program.
      if (Workspace* ws = host.services().workspace) {
        own_engine_->set_environments(&ws->environments());
        QObject::connect(ws, &QObject::destroyed, own_engine_.get(),
                         [engine = own_engine_.get()] { engine->set_environments(nullptr); });
      }
    }
    services.workspace = host.services().workspace;
    services.jobs = host.services().jobs;
    services.modules = pool_;
    services.toast = [&frame](const std::string& kind, const std::string& title) { frame.toast(kind, title); };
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
  // A page's own action opens the window on it.
  const SettingsPageRegistry& pages = window->pages();
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (const auto& action = pages.page(i).action)
      host.on_action(action->action, [window, id = QString::fromStdString(pages.page(i).id)](const toolkit::Action*) {
        window->open_on_page(id);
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
