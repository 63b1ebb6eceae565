#include <gtest/gtest.h>

#include <QSignalSpy>
#include <condition_variable>
#include <mutex>
#include <vector>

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

  // Setting the same values again changes nothing: no signal.
  EXPECT_TRUE(service_.update([](Settings& s) { s.theme_mode = ThemeMode::Dark; }).isEmpty());
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(service_.snapshot().theme_mode, ThemeMode::Dark);
}

// A change that changes nothing writes nothing: a hand-written file stays as it was, and one
// that is missing is not made.
TEST_F(Service, WritesNothingForAChangeThatChangedNothing) {
  const std::string minimal = R"({"theme_mode": "dark"})";
  write_file(minimal);
  service_.update([](Settings& s) { s.theme_mode = ThemeMode::Dark; });
  jobs_.wait_idle();
  EXPECT_EQ(file_text(), minimal);
  std::filesystem::remove(file());
  service_.update([](Settings&) {});
  jobs_.wait_idle();
  EXPECT_FALSE(std::filesystem::exists(file()));
}

// A follower hears only of changes that touched its keys, with those keys, until its receiver
// goes; a key that settings.json does not have is reported when the follower is made.
TEST_F(Service, FollowersHearOnlyOfTheKeysTheyFollow) {
  std::vector<QStringList> theme_calls, quit_calls;
  QObject theme, quit;
  service_.follow(&theme, {"light_theme", "theme_mode"}, [&](const QStringList& k) { theme_calls.push_back(k); });
  auto* gone = new QObject;
  int gone_calls = 0;
  service_.follow(gone, {"theme_mode"}, [&](const QStringList&) { ++gone_calls; });
  service_.follow(&quit, {"quit_shortcut"}, [&](const QStringList& k) { quit_calls.push_back(k); });

  service_.update([](Settings& s) {
    s.theme_mode = ThemeMode::Dark;
    s.confirm_close = !s.confirm_close;
  });
  ASSERT_EQ(theme_calls.size(), 1u);
  EXPECT_EQ(theme_calls[0], QStringList{"theme_mode"});
  EXPECT_TRUE(quit_calls.empty()) << "confirm_close is not followed there";
  EXPECT_EQ(gone_calls, 1);

  delete gone;
  service_.update([](Settings& s) {
    s.quit_shortcut = QuitShortcut::Press;
    s.light_theme = "gruvbox-light";
    s.theme_mode = ThemeMode::Light;
  });
  ASSERT_EQ(theme_calls.size(), 2u);
  EXPECT_EQ(theme_calls[1], (QStringList{"theme_mode", "light_theme"})) << "in the file's order";
  ASSERT_EQ(quit_calls.size(), 1u);
  EXPECT_EQ(quit_calls[0], QStringList{"quit_shortcut"});
  EXPECT_EQ(gone_calls, 1) << "nothing reaches a follower whose receiver went";

  service_.update([](Settings& s) { s.theme_mode = ThemeMode::Light; });  // no change: nobody hears
  service_.update([](Settings& s) { s.show_costs = !s.show_costs; });     // followed by nobody
  EXPECT_EQ(theme_calls.size(), 2u);
  EXPECT_EQ(quit_calls.size(), 1u);

  static QStringList warnings;
  warnings.clear();
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
        if (type == QtWarningMsg) warnings << m;
      });
  service_.follow(&quit, {"quit_shortcut", "quit_shortcuts"}, [](const QStringList&) {});
  qInstallMessageHandler(previous);
  EXPECT_EQ(warnings, QStringList{"not a settings key: quit_shortcuts"});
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
