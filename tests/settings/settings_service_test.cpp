#include <gtest/gtest.h>

#include <QSignalSpy>
#include <condition_variable>
#include <mutex>

#include "jobs/jobs.h"
#include "settings/settings_service.h"
#include "store/settings_fixture.h"

namespace qc::settings {
namespace {

class Service : public test::SettingsStoreTest {
 protected:
  jobs::Jobs jobs_;
  SettingsService service_{jobs_};
};

TEST_F(Service, AnnouncesTheKeysThatChangedAndNothingElse) {
  QSignalSpy spy(&service_, &SettingsService::changed);
  const QStringList keys = service_.update([](Settings& s) {
    s.theme_mode = ThemeMode::Dark;
    s.quit_shortcut = QuitShortcut::Press;
    s.confirm_close = s.confirm_close;  // unchanged value: not announced
  });
  ASSERT_EQ(spy.count(), 1);
  const QStringList announced = spy.at(0).at(0).toStringList();
  EXPECT_EQ(announced, keys);
  EXPECT_EQ(announced.size(), 2);
  EXPECT_TRUE(announced.contains("theme_mode"));
  EXPECT_TRUE(announced.contains("quit_shortcut"));
  EXPECT_TRUE(any_key_of(announced, {"confirm_close", "quit_shortcut"}));
  EXPECT_FALSE(any_key_of(announced, {"confirm_close", "light_theme"}));

  // Setting the same values again changes nothing: no signal.
  EXPECT_TRUE(service_.update([](Settings& s) { s.theme_mode = ThemeMode::Dark; }).isEmpty());
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(service_.snapshot().theme_mode, ThemeMode::Dark);
}

// The write waits in the settings file's lane: held up there, update has returned long before
// settings.json changes, and the saves land in order.
TEST_F(Service, SavesOnTheFilesLaneNotOnTheCallersThread) {
  std::mutex mutex;
  std::condition_variable cv;
  bool release = false;
  jobs_.run_in_lane(SettingsService::save_lane(), [&] {
    std::unique_lock lock(mutex);
    cv.wait(lock, [&] { return release; });
  });
  service_.update([](Settings& s) { s.theme_mode = ThemeMode::Light; });
  service_.update([](Settings& s) { s.light_theme = "gruvbox-light"; });
  EXPECT_FALSE(std::filesystem::exists(file()));
  {
    std::lock_guard lock(mutex);
    release = true;
  }
  cv.notify_all();
  jobs_.wait_idle();
  const json::Value saved = file_json();
  ASSERT_TRUE(saved.is_object()) << file_text();
  EXPECT_EQ(saved.value("theme_mode", ""), "light");
  EXPECT_EQ(saved.value("light_theme", ""), "gruvbox-light");
  EXPECT_FALSE(settings_store::last_save_error().has_value());
}

}  // namespace
}  // namespace qc::settings
