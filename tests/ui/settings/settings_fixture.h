#pragma once
// A settings view over a real settings service and engine in a test's own config folder, with
// the program's settings pages registered in a pool of its own; its frames and timers are run by
// the test.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <memory>
#include <vector>

#include "jobs/jobs.h"
#include "settings/settings_engine.h"
#include "settings/settings_service.h"
#include "store/settings_patch.h"
#include "store/settings_store.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "ui/settings/settings_pages_pool.h"
#include "ui/settings/settings_view.h"

namespace qc::ui::testing {

// This machine alone, written through the settings service, as the workspace does without links.
class ThisMachineOnly : public settings::SettingsEnvironments {
 public:
  explicit ThisMachineOnly(settings::SettingsService& service) : service_(service) {}
  std::vector<settings::EnvironmentEntry> environment_entries() const override {
    settings::EnvironmentEntry here;
    here.label = "devbox";
    here.settings = service_.snapshot();
    return {here};
  }
  void update_environment_settings(const std::optional<std::string>& environment, const SettingsPatch& patch) override {
    if (environment) return;
    service_.update([&patch](Settings& s) { apply_scoped_patch(s, patch); });
  }

 private:
  settings::SettingsService& service_;
};

class SettingsFixture : public ::testing::Test {
 protected:
  qc::test::TempDir root;
  qc::test::ScopedEnv xdg_config{"XDG_CONFIG_HOME", (root.path() / "config").c_str()};
  qc::test::ScopedEnv xdg_data{"XDG_DATA_HOME", (root.path() / "data").c_str()};
  qc::test::ScopedEnv home{"HOME", (root.path() / "home").c_str()};
  jobs::Jobs jobs;
  std::unique_ptr<settings::SettingsService> service;
  std::unique_ptr<settings::SettingsEngine> engine;
  std::unique_ptr<ThisMachineOnly> environments;
  // Where the pages are registered and find their services.
  modules::ModuleHost pool;
  std::unique_ptr<SettingsView> view;
  std::vector<std::function<void()>> frames;  // what waits for the next frame
  std::vector<std::pair<int, std::function<void()>>> timers;
  std::vector<QString> opened;  // what reached the desktop's opener

  void SetUp() override {
    settings_store::reset_for_tests();
    service = std::make_unique<settings::SettingsService>(jobs);
    engine = std::make_unique<settings::SettingsEngine>(*service);
    environments = std::make_unique<ThisMachineOnly>(*service);
    engine->set_environments(environments.get());
    pool.add_shared(*service);
    test::add_settings_page_modules(pool);
    SettingsViewServices s;
    s.settings = service.get();
    s.engine = engine.get();
    s.next_frame = [this](std::function<void()> fn) { frames.push_back(std::move(fn)); };
    s.after = [this](int ms, std::function<void()> fn) { timers.emplace_back(ms, std::move(fn)); };
    s.jobs = &jobs;
    s.open_externally = [this](const QString& target) { opened.push_back(target); };
    s.modules = &pool;
    customize(s);
    view = std::make_unique<SettingsView>(std::move(s));
  }
  // A test's own services before the view is made (the pages' in `pool`).
  virtual void customize(SettingsViewServices&) {}
  void TearDown() override {
    view.reset();
    engine->set_environments(nullptr);
    jobs.wait_idle();
    settings_store::reset_for_tests();
  }

  // Runs one frame; answers how many steps ran.
  int frame() {
    auto now = std::move(frames);
    frames.clear();
    for (auto& fn : now) fn();
    return int(now.size());
  }
  int run_frames() {
    int n = 0;
    while (frame() > 0) ++n;
    return n;
  }
  void fire_timers() {
    auto now = std::move(timers);
    timers.clear();
    for (auto& t : now) t.second();
  }
  // The rows of the shown page's section `section`, and one of them by id or label.
  const std::vector<SettingRowData>& rows(int section) { return view->section_list().rows(section); }
  const SettingRowData* find(const QString& id_or_label) {
    for (int s = 0; s < view->section_list().count(); ++s)
      for (const SettingRowData& r : rows(s))
        if (r.id == id_or_label || r.label == id_or_label || r.container_id == id_or_label) return &r;
    return nullptr;
  }
  const RowPart* part(const QString& id) {
    for (int s = 0; s < view->section_list().count(); ++s) {
      for (const RowPart& p : view->section_list().head(s).action)
        if (p.id == id) return &p;
      for (const SettingRowData& r : rows(s))
        if (const RowPart* p = r.part(id)) return p;
    }
    return nullptr;
  }
  Settings saved() {
    jobs.wait_idle();
    return settings_store::snapshot();
  }
};

// The window open, as the user has it while a page's own work comes in (a check's answer, a
// device or workspace change): a closed window renders none of it until it opens.
class OpenSettingsFixture : public SettingsFixture {
 protected:
  void SetUp() override {
    SettingsFixture::SetUp();
    view->open();
  }
};

}  // namespace qc::ui::testing
