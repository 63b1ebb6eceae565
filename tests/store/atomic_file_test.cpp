// The atomic writer and the per-target writer: placement of the temporary file, bits, failures,
// ordering of concurrent writes and the keeping of a rejected file.
#include "store/atomic_file.h"

#include <atomic>
#include <thread>

#include "store_fixture.h"

using namespace qc::store_test;

TEST(AtomicFile, TemporaryFileSitsBesideTheTarget) {
  struct Case {
    const char* target;
    const char* tmp;
  } cases[] = {
      {"/d/state.json", "/d/state.json.tmp"},
      {"/d/threads/abc.json", "/d/threads/abc.json.tmp"},
      {"/d/threads/a.b.json", "/d/threads/a.b.json.tmp"},
      {"/d/notes", "/d/notes.json.tmp"},
  };
  for (const auto& c : cases) EXPECT_EQ(qc::temporary_path(c.target).string(), c.tmp);
}

TEST_F(StoreTest, WriteCreatesFoldersAndReplacesWhole) {
  const auto target = data / "a" / "b" / "state.json";
  ASSERT_FALSE(qc::write_atomically(target, "first, longer content"));
  ASSERT_FALSE(qc::write_atomically(target, "second"));
  EXPECT_EQ(read_text(target), "second");
  EXPECT_FALSE(std::filesystem::exists(qc::temporary_path(target)));
  EXPECT_EQ(
      mode_of(target), 0666u & ~[] {
        mode_t m = ::umask(0);
        ::umask(m);
        return m;
      }());
}

TEST_F(StoreTest, PrivateFilesAreOwnerOnly) {
  const auto target = config / "secrets.json";
  write_text(target, "old");
  ::chmod(target.c_str(), 0644);
  write_text(qc::temporary_path(target), "left over");
  ::chmod(qc::temporary_path(target).c_str(), 0666);
  ASSERT_FALSE(qc::write_atomically(target, "{}", {.private_file = true}));
  EXPECT_EQ(read_text(target), "{}");
  EXPECT_EQ(mode_of(target), 0600u);
}

TEST_F(StoreTest, FailuresLeaveTheOldFile) {
  // The parent is a file: nothing can be written, and no temporary file appears.
  write_text(data / "blocker", "x");
  auto error = qc::write_atomically(data / "blocker" / "state.json", "new");
  EXPECT_TRUE(error);
  EXPECT_EQ(read_text(data / "blocker"), "x");

  // The rename fails (the target is a folder with content): the target is untouched.
  std::filesystem::create_directories(data / "state.json" / "inner");
  error = qc::write_atomically(data / "state.json", "new");
  EXPECT_TRUE(error);
  EXPECT_TRUE(std::filesystem::is_directory(data / "state.json" / "inner"));
  EXPECT_FALSE(std::filesystem::exists(qc::temporary_path(data / "state.json")));

  // A read-only folder: the temporary file cannot be created.
  if (::geteuid() != 0) {
    write_text(data / "ro" / "state.json", "old");
    ::chmod((data / "ro").c_str(), 0555);
    EXPECT_TRUE(qc::write_atomically(data / "ro" / "state.json", "new"));
    EXPECT_EQ(read_text(data / "ro" / "state.json"), "old");
    ::chmod((data / "ro").c_str(), 0755);
  }
}

TEST_F(StoreTest, WriterKeepsTheLastStateAndTheNewestSnapshot) {
  qc::FileWriter writer(data / "state.json");
  // Many threads write at once; each write is whole, and the last state wins.
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 5; ++i) writer.write(std::string(1000 + t * 10 + i, 'a' + t));
    });
  for (auto& t : threads) t.join();
  const std::string after = read_text(data / "state.json");
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.find_first_not_of(after[0]), std::string::npos);

  // An older snapshot that arrives late never replaces a newer one.
  EXPECT_FALSE(writer.write("v5", 5));
  EXPECT_FALSE(writer.write("v3", 3));
  EXPECT_EQ(read_text(data / "state.json"), "v5");
  EXPECT_FALSE(writer.write("v6", 6));
  EXPECT_EQ(read_text(data / "state.json"), "v6");

  EXPECT_FALSE(writer.remove());
  EXPECT_FALSE(std::filesystem::exists(data / "state.json"));
  EXPECT_FALSE(writer.remove());  // a missing file is fine
}

TEST_F(StoreTest, WriterRemembersItsFailure) {
  write_text(data / "blocker", "x");
  qc::FileWriter writer(data / "blocker" / "state.json");
  EXPECT_TRUE(writer.write("a"));
  auto failure = writer.last_failure();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->text(), "couldn't save " + (data / "blocker" / "state.json").string() + ": Not a directory");
  std::filesystem::remove(data / "blocker");
  EXPECT_FALSE(writer.write("a"));
  EXPECT_FALSE(writer.last_failure());
}

TEST_F(StoreTest, RejectedFileIsKeptBeforeTheFirstWrite) {
  const auto target = config / "secrets.json";
  write_text(target, "{broken");
  ::chmod(target.c_str(), 0600);
  qc::FileWriter writer(target, {.private_file = true});
  writer.keep_rejected();
  ASSERT_FALSE(writer.write("{}"));
  auto kept = names_with_prefix(config, "secrets.json.rejected-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(read_text(config / kept[0]), "{broken");
  EXPECT_EQ(mode_of(config / kept[0]), 0600u);
  EXPECT_EQ(read_text(target), "{}");
  // Only the first write keeps a copy.
  ASSERT_FALSE(writer.write("{\"a\": \"b\"}"));
  EXPECT_EQ(names_with_prefix(config, "secrets.json.rejected-").size(), 1u);
}

TEST_F(StoreTest, AWriteWaitsForTheOneInFlight) {
  const auto target = data / "state.json";
  qc::FileWriter writer(target);
  const std::string big(32 << 20, 'b');
  bool caught = false;
  // Try until the second write starts while the first is still under way (its temporary file
  // exists); a scheduler that lets the first finish unseen just means another try.
  for (int attempt = 0; attempt < 20 && !caught; ++attempt) {
    std::atomic<bool> done{false};
    std::thread background([&] {
      writer.write(big);
      done = true;
    });
    while (!done && !std::filesystem::exists(qc::temporary_path(target))) std::this_thread::yield();
    if (!done) {
      caught = true;
      // The quit-time save: newer, so it must end up on disk, after the write in flight.
      EXPECT_FALSE(writer.write("quit"));
      EXPECT_EQ(read_text(target), "quit");
    }
    background.join();
  }
  ASSERT_TRUE(caught);
  EXPECT_EQ(read_text(target), "quit");
}
