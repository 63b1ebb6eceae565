#pragma once
// The Connections page's model over a real settings service in a test's own config folder, with
// a stand-in for the link's state, a `hostname` of the test's own first on PATH, and the
// notifications and clipboard texts it produced.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>

#include <filesystem>
#include <fstream>
#include <memory>

#include "fake_link.h"
#include "jobs/jobs.h"
#include "settings/settings_service.h"
#include "store/settings_store.h"
#include "support/event_pump.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "ui/settings/connections/connections_page.h"
#include "ui/settings/connections/local_addresses.h"

namespace qc::test {

class ConnectionsFixture : public ::testing::Test {
 protected:
  TempDir root;
  ScopedEnv xdg_config{"XDG_CONFIG_HOME", (root.path() / "config").c_str()};
  ScopedEnv xdg_data{"XDG_DATA_HOME", (root.path() / "data").c_str()};
  std::string bin = (root.path() / "bin").string();
  ScopedEnv path{"PATH", (bin + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")).c_str()};
  jobs::Jobs jobs;
  std::unique_ptr<settings::SettingsService> service;
  FakeLink link;
  bool link_present = true;
  std::vector<std::pair<std::string, std::string>> toasts;
  std::vector<QString> copied;
  std::unique_ptr<ui::connections::ConnectionsPage> page;

  void SetUp() override {
    settings_store::reset_for_tests();
    std::filesystem::create_directories(bin);
    fake_hostname("192.168.2.10 10.0.0.7 fe80::1 \n");
    service = std::make_unique<settings::SettingsService>(jobs);
  }
  void TearDown() override {
    page.reset();
    jobs.wait_idle();
    settings_store::reset_for_tests();
  }
  // `hostname -I` prints `output` (and fails, as it may: its output counts all the same).
  void fake_hostname(const std::string& output) {
    const std::string file = bin + "/hostname";
    std::ofstream(file) << "#!/bin/sh\n[ \"$1\" = -I ] || exit 2\nprintf '%s' '" << output << "'\nexit 1\n";
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
  }
  void make_page() {
    ui::connections::ConnectionsPageServices s;
    s.settings = service.get();
    s.status = [this]() -> ConnectionsStatus* { return link_present ? &link : nullptr; };
    s.jobs = &jobs;
    s.toast = [this](const std::string& kind, const std::string& title) { toasts.emplace_back(kind, title); };
    s.copy = [this](const QString& text) { copied.push_back(text); };
    s.addresses = ui::connections::local_ipv4_addresses;
    page = std::make_unique<ui::connections::ConnectionsPage>(std::move(s));
  }
  // Shown, with the addresses of `hostname` read.
  void show_page() {
    page->shown();
    settle();
  }
  void settle() {
    jobs.wait_idle();
    QCoreApplication::processEvents();
  }
  void set(const std::function<void(Settings&)>& change) { service->update(change); }
  Settings saved() {
    jobs.wait_idle();
    return settings_store::snapshot();
  }
};

}  // namespace qc::test
