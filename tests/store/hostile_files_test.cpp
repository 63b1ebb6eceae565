// The store files as a user's folder can hold them: entries that are not regular files, links
// planted at the temporary name, writes and renames that fail, and a settings.json that is a
// symbolic link.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <future>
#include <thread>

#include "jobs/jobs.h"
#include "json/json.h"
#include "settings/settings_service.h"
#include "store/app_state.h"
#include "store/atomic_file.h"
#include "store/mapped_file.h"
#include "store/read_file.h"
#include "store/secrets.h"
#include "store/settings_store.h"
#include "store/thread_files.h"
#include "store_fixture.h"

using namespace qc::store_test;
namespace fs = std::filesystem;

namespace {

enum class Kind { fifo, device_node, device_link, folder, socket };

const char* name_of(Kind kind) {
  switch (kind) {
    case Kind::fifo: return "a FIFO without writer";
    case Kind::device_node: return "a character device like /dev/null";
    case Kind::device_link: return "a link to /dev/null";
    case Kind::folder: return "a folder";
    case Kind::socket: return "a socket";
  }
  return "?";
}

constexpr Kind kKinds[] = {Kind::fifo, Kind::device_node, Kind::device_link, Kind::folder, Kind::socket};

// Puts an entry of that kind at `path`; the reason when this system does not allow it.
std::optional<std::string> plant(Kind kind, const fs::path& path) {
  fs::create_directories(path.parent_path());
  switch (kind) {
    case Kind::fifo:
      if (::mkfifo(path.c_str(), 0600) != 0) return std::string("mkfifo: ") + std::strerror(errno);
      return std::nullopt;
    case Kind::device_node:
      // The same device as /dev/null: a read that is not refused ends at once, it never hangs.
      if (::mknod(path.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) != 0)
        return std::string("mknod is not allowed here: ") + std::strerror(errno);
      return std::nullopt;
    case Kind::device_link:
      if (::access("/dev/null", F_OK) != 0) return std::string("no /dev/null");
      fs::create_symlink("/dev/null", path);
      return std::nullopt;
    case Kind::folder: fs::create_directories(path / "inside"); return std::nullopt;
    case Kind::socket: {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      if (path.native().size() >= sizeof address.sun_path) return std::string("path too long for a socket");
      std::strcpy(address.sun_path, path.c_str());
      int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
      if (fd >= 0) ::close(fd);  // the socket file stays
      if (!bound) return std::string("bind: ") + std::strerror(errno);
      return std::nullopt;
    }
  }
  return std::string("unknown kind");
}

// The file type bits of the entry itself (links not followed), 0 when there is none.
mode_t type_of(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & S_IFMT;
}

bool exists_entry(const fs::path& path) { return type_of(path) != 0; }

// Runs `work` on another thread and tells whether it returned within a generous limit. If it
// did not, every FIFO of `fifos` gets a writer for a moment, so that a reader stuck in open()
// goes on and the thread can be joined.
bool returns_in_time(const std::function<void()>& work, const std::vector<fs::path>& fifos) {
  std::packaged_task<void()> task(work);
  auto done = task.get_future();
  std::thread runner(std::move(task));
  const bool in_time = done.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
    for (const auto& fifo : fifos) {
      int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
    }
  }
  runner.join();
  return in_time;
}

// One change of the settings (to the dark mode), through a settings service of its own, the
// only writer of settings.json; returns once the file was written.
void save_settings_change() {
  qc::jobs::Jobs jobs;
  qc::settings::SettingsService service(jobs);
  service.update([](qc::Settings& s) { s.theme_mode = qc::ThemeMode::Dark; });
  jobs.wait_idle();
}

struct Record {
  std::string id;
};

qc::json::Error parse_record(std::string_view text, Record& out) {
  auto parsed = qc::json::read(text);
  if (!parsed || !parsed.value->is_object() || !parsed.value->contains("id")) return std::string("no record");
  out.id = (*parsed.value)["id"].get<std::string>();
  return std::nullopt;
}

class HostileFiles : public StoreTest {
 protected:
  void SetUp() override { qc::settings_store::reset_for_tests(); }
  void TearDown() override { qc::settings_store::reset_for_tests(); }

  fs::path settings_file = config_dir / "settings.json";
  fs::path secrets_file = config_dir / "secrets.json";
  fs::path state_file = app_dir / "state.json";
  fs::path threads = app_dir / "threads";
};

// One store file: where it lives, how it is loaded and what loading gave.
struct StoreFile {
  const char* name;
  fs::path path;
  std::function<bool()> loads_defaults;  // loads the file; true when that gave the defaults
  std::function<void()> save;            // one change that writes the file
  std::function<bool()> save_failed;     // whether the last save failed
};

std::vector<StoreFile> store_files(const fs::path& config_dir, const fs::path& app_dir) {
  const fs::path threads = app_dir / "threads";
  return {
      {"settings.json", config_dir / "settings.json",
       [] {
         qc::settings_store::reset_for_tests();
         const auto s = qc::settings_store::snapshot();
         return s.theme_mode == qc::Settings::defaults().theme_mode && s.providers.size() == 2;
       },
       save_settings_change, [] { return qc::settings_store::last_save_error().has_value(); }},
      {"secrets.json", config_dir / "secrets.json", [] { return qc::load_secrets().empty(); },
       [] { qc::store_secret("work", "TOKEN", std::string("s3cret")); },
       [] { return qc::last_secrets_save_failure().has_value(); }},
      {"state.json", app_dir / "state.json", [] { return qc::load_app_state() == qc::AppState{}; },
       [] {
         qc::AppState state;
         state.active = "t1";
         qc::save_app_state(state);
       },
       [] { return qc::last_app_state_save_failure().has_value(); }},
      {"a thread file", threads / "t1.json",
       [threads] {
         qc::test::write_text(threads / "good.json", R"({"id":"good"})");
         auto records = qc::list_thread_records<Record>(parse_record, [](const Record& r) { return r.id; });
         return records.size() == 1 && records[0].id == "good";
       },
       [] { qc::save_thread_file("t1", R"({"id":"t1"})"); },
       [] { return qc::last_thread_save_failure("t1").has_value(); }},
  };
}

TEST_F(HostileFiles, EntriesThatAreNotRegularFilesAreRefusedAtOnceAndHowTheNextSaveMeetsThem) {
  for (Kind kind : kKinds) {
    for (const auto& file : store_files(config_dir, app_dir)) {
      SCOPED_TRACE(std::string(file.name) + " is " + name_of(kind));
      fs::remove_all(root.path() / "config");
      fs::remove_all(root.path() / "data");
      if (auto why_not = plant(kind, file.path)) {
        std::printf("[ SKIPPED ROW ] %s as %s: %s\n", file.name, name_of(kind), why_not->c_str());
        continue;
      }
      const mode_t planted = type_of(file.path);
      const std::vector<fs::path> fifos = kind == Kind::fifo ? std::vector{file.path} : std::vector<fs::path>{};

      std::optional<std::string> read;
      bool mapped = true;
      bool defaults = false;
      testing::internal::CaptureStderr();
      EXPECT_TRUE(returns_in_time(
          [&] {
            read = qc::read_whole_file(file.path);
            mapped = qc::map_whole_file(file.path) != nullptr;
            defaults = file.loads_defaults();
          },
          fifos))
          << "loading blocked";
      // Refused like an unreadable file: silently.
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
      EXPECT_FALSE(read.has_value());
      EXPECT_FALSE(mapped);
      EXPECT_TRUE(defaults);
      EXPECT_EQ(type_of(file.path), planted);

      // A link to a real device is never written to: a fault here must not reach the device.
      if (kind == Kind::device_link) continue;
      // The next save: a folder stays and the save fails; anything else holds nothing to keep
      // and is replaced by the file.
      testing::internal::CaptureStderr();
      EXPECT_TRUE(returns_in_time(file.save, fifos)) << "saving blocked";
      const std::string err = testing::internal::GetCapturedStderr();
      if (kind == Kind::folder) {
        EXPECT_TRUE(file.save_failed());
        EXPECT_NE(err.find("quorline-code: couldn't save " + file.path.string() + ": "), std::string::npos) << err;
        EXPECT_TRUE(fs::is_directory(file.path / "inside"));
      } else {
        EXPECT_FALSE(file.save_failed()) << err;
        EXPECT_EQ(type_of(file.path), S_IFREG);
      }
      EXPECT_FALSE(exists_entry(qc::temporary_path(file.path)));
      EXPECT_TRUE(names_with_prefix(file.path.parent_path(), file.path.filename().string() + ".rejected-").empty());
    }
  }
}

TEST_F(HostileFiles, AFileThatBecameAFifoAfterItWasRejectedIsNotOpened) {
  write_text(settings_file, R"({"theme_mode": "blue"})");
  EXPECT_EQ(qc::settings_store::snapshot().theme_mode, qc::Settings::defaults().theme_mode);
  fs::remove(settings_file);
  ASSERT_FALSE(plant(Kind::fifo, settings_file));
  EXPECT_TRUE(returns_in_time(save_settings_change, {settings_file}));
  EXPECT_FALSE(qc::settings_store::last_save_error());
  EXPECT_TRUE(names_with_prefix(config_dir, "settings.json.rejected-").empty());
  EXPECT_EQ(type_of(settings_file), S_IFREG);
}

TEST_F(HostileFiles, ALinkPlantedAtTheTemporaryNameIsNotFollowed) {
  const fs::path victim = root.path() / "victim";
  const fs::path not_made = root.path() / "not-made";
  for (const auto& file : store_files(config_dir, app_dir)) {
    for (bool dangling : {false, true}) {
      SCOPED_TRACE(std::string(file.name) + (dangling ? ", dangling link" : ", link to a file"));
      fs::remove_all(root.path() / "config");
      fs::remove_all(root.path() / "data");
      qc::settings_store::reset_for_tests();
      write_text(victim, "the victim's own text");
      ::chmod(victim.c_str(), 0644);
      const fs::path tmp = qc::temporary_path(file.path);
      fs::create_directories(tmp.parent_path());
      fs::create_symlink(dangling ? not_made : victim, tmp);

      file.save();
      EXPECT_FALSE(file.save_failed());
      EXPECT_EQ(read_text(victim), "the victim's own text");
      EXPECT_EQ(mode_of(victim), 0644u);
      EXPECT_FALSE(exists_entry(not_made));
      EXPECT_FALSE(exists_entry(tmp));
      EXPECT_EQ(type_of(file.path), S_IFREG);
      EXPECT_FALSE(read_text(file.path).empty());
    }
  }
}

TEST_F(HostileFiles, AFailedWriteRemovesTheTemporaryFileThatHoldsTheSecret) {
  qc::store_secret("work", "OLD", std::string("kept"));
  const std::string before = read_text(secrets_file);
  const std::string secret(4096, 'k');
  // In a child, whose file size limit makes the write fail part-way (EFBIG).
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{64, 64};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    qc::store_secret("work", "TOKEN", secret);
    ::_exit(qc::last_secrets_save_failure() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not fail";
  EXPECT_FALSE(exists_entry(qc::temporary_path(secrets_file)));
  EXPECT_EQ(read_text(secrets_file), before);
  EXPECT_TRUE(qc::has_secret("work", "OLD"));
  EXPECT_FALSE(qc::has_secret("work", "TOKEN"));
}

class LinkedSettings : public HostileFiles {
 protected:
  fs::path dotfiles = root.path() / "dotfiles";

  // The things a save through the link must leave as they were, and what it must not leave.
  void expect_link_kept(const fs::path& link_text) {
    EXPECT_EQ(type_of(settings_file), S_IFLNK);
    std::error_code not_a_link;
    EXPECT_EQ(fs::read_symlink(settings_file, not_a_link), link_text);
    EXPECT_FALSE(exists_entry(qc::temporary_path(settings_file)));
  }
  qc::json::Value json_of(const fs::path& path) {
    auto read = qc::json::read(read_text(path));
    return read ? *read.value : qc::json::Value();
  }
};

TEST_F(LinkedSettings, ASaveGoesThroughTheLinkToItsFile) {
  const fs::path end = dotfiles / "quorline" / "settings.json";
  const struct {
    const char* name;
    std::vector<std::pair<fs::path, fs::path>> links;  // link, what it holds; the first is settings.json
  } cases[] = {
      {"relative link", {{"settings.json", "../../dotfiles/quorline/settings.json"}}},
      {"chain of an absolute and a relative link",
       {{"settings.json", dotfiles / "current"}, {dotfiles / "current", "quorline/settings.json"}}},
  };
  for (const auto& c : cases) {
    for (bool dangling : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (dangling ? ", its file missing" : ""));
      fs::remove_all(root.path() / "config");
      fs::remove_all(dotfiles);
      qc::settings_store::reset_for_tests();
      fs::create_directories(config_dir);
      fs::create_directories(end.parent_path());
      if (!dangling) {
        write_text(end, R"({"notify": true, "editor": "vim"})");
        ::chmod(end.c_str(), 0644);
      }
      for (const auto& [link, text] : c.links) fs::create_symlink(text, link.is_absolute() ? link : config_dir / link);

      EXPECT_EQ(qc::settings_store::snapshot().notify, !dangling);
      save_settings_change();
      EXPECT_FALSE(qc::settings_store::last_save_error());

      expect_link_kept(c.links[0].second);
      EXPECT_EQ(type_of(end), S_IFREG);
      const auto saved = json_of(end);
      EXPECT_EQ(saved["theme_mode"], "dark");
      EXPECT_EQ(saved["notify"], !dangling);
      EXPECT_EQ(mode_of(end), 0600u);
      EXPECT_FALSE(exists_entry(qc::temporary_path(end)));
      EXPECT_TRUE(names_with_prefix(config_dir, "settings.json.rejected-").empty());
      EXPECT_TRUE(names_with_prefix(end.parent_path(), "settings.json.rejected-").empty());
    }
  }
}

TEST_F(LinkedSettings, AStateFileThatIsALinkIsSavedThroughItAndKeepsTheLink) {
  const fs::path end = dotfiles / "state.json";
  fs::create_directories(dotfiles);
  fs::create_directories(app_dir);
  fs::create_symlink("../../dotfiles/state.json", state_file);
  qc::AppState state;
  state.active = "t1";
  qc::save_app_state(state);
  EXPECT_FALSE(qc::last_app_state_save_failure());
  EXPECT_EQ(type_of(state_file), S_IFLNK);
  EXPECT_EQ(fs::read_symlink(state_file), fs::path("../../dotfiles/state.json"));
  EXPECT_EQ(type_of(end), S_IFREG);
  EXPECT_EQ(qc::load_app_state().active, std::optional<std::string>("t1"));
  EXPECT_FALSE(exists_entry(qc::temporary_path(end)));
}

TEST_F(LinkedSettings, ARejectedFileIsKeptBesideTheLinkBeforeItsFileIsReplaced) {
  const fs::path end = dotfiles / "settings.json";
  const std::string bad = R"({"theme_mode": "blue", "providers": [{"id": "work"}]})";
  write_text(end, bad);
  ::chmod(end.c_str(), 0640);
  fs::create_directories(config_dir);
  fs::create_symlink(end, settings_file);

  EXPECT_EQ(qc::settings_store::snapshot().theme_mode, qc::Settings::defaults().theme_mode);
  EXPECT_EQ(read_text(end), bad);  // loading writes nothing
  save_settings_change();
  EXPECT_FALSE(qc::settings_store::last_save_error());

  const auto kept = names_with_prefix(config_dir, "settings.json.rejected-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(type_of(config_dir / kept[0]), S_IFREG);
  EXPECT_EQ(read_text(config_dir / kept[0]), bad);
  EXPECT_EQ(mode_of(config_dir / kept[0]), 0640u);
  expect_link_kept(end);
  EXPECT_EQ(json_of(end)["theme_mode"], "dark");
}

TEST_F(LinkedSettings, ALinkToSomethingElseThanAFileIsNotWrittenThrough) {
  for (Kind kind : {Kind::fifo, Kind::folder, Kind::socket}) {
    SCOPED_TRACE(std::string("a link to ") + name_of(kind));
    fs::remove_all(root.path() / "config");
    fs::remove_all(dotfiles);
    qc::settings_store::reset_for_tests();
    const fs::path end = dotfiles / "settings.json";
    if (auto why_not = plant(kind, end)) {
      std::printf("[ SKIPPED ROW ] %s: %s\n", name_of(kind), why_not->c_str());
      continue;
    }
    fs::create_directories(config_dir);
    fs::create_symlink(end, settings_file);
    const std::vector<fs::path> fifos = kind == Kind::fifo ? std::vector{end} : std::vector<fs::path>{};

    testing::internal::CaptureStderr();
    EXPECT_TRUE(returns_in_time(save_settings_change, fifos));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(
        err, "quorline-code: couldn't save " + settings_file.string() + ": the link does not lead to a regular file\n");
    EXPECT_TRUE(qc::settings_store::last_save_error());
    EXPECT_EQ(qc::settings_store::snapshot().theme_mode, qc::ThemeMode::Dark);  // kept in memory
    expect_link_kept(end);
    EXPECT_NE(type_of(end), S_IFREG);
    EXPECT_FALSE(exists_entry(qc::temporary_path(end)));
  }
}

}  // namespace
