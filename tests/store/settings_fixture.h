#pragma once

// A settings store pointed at a fresh configuration folder per test, and a settings service over
// it to write through.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "jobs/jobs.h"
#include "json/json.h"
#include "settings/settings_service.h"
#include "store/settings_store.h"
#include "support/file_text.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace qc::test {

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { settings_store::reset_for_tests(); }
  void TearDown() override { settings_store::reset_for_tests(); }

  std::filesystem::path folder() const { return dir_.path() / "quorline-code"; }
  std::filesystem::path file() const { return folder() / "settings.json"; }
  std::string file_text() const { return read_text(file()); }
  json::Value file_json() const {
    auto read = json::read(file_text());
    return read ? *read.value : json::Value();
  }
  void write_file(const std::string& text) const { write_text(file(), text); }

  TempDir dir_;
  ScopedEnv config_{"XDG_CONFIG_HOME", dir_.path().c_str()};
};

// The same with the only writer of the record, a settings service of the test's own.
class SettingsServiceTest : public SettingsStoreTest {
 protected:
  void TearDown() override {
    jobs_.wait_idle();
    SettingsStoreTest::TearDown();
  }
  // Changes the settings through the service and waits until settings.json is written.
  void write(const std::function<void(Settings&)>& change) {
    service_.update(change);
    jobs_.wait_idle();
  }

  jobs::Jobs jobs_;
  settings::SettingsService service_{jobs_};
};

}  // namespace qc::test
