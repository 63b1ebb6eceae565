// A process killed at any moment while it saves leaves each file old or new, never torn.
#include "store/atomic_file.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <random>

#include "json/json.h"
#include "store_fixture.h"

using namespace qc::store_test;

namespace {

// Version n of the file: a JSON object whose padding length follows from n, so that a torn or
// mixed file cannot pass for a whole one.
std::string version_text(std::uint64_t n) {
  const std::size_t pad = 1000 + (n * 7919) % 250000;
  return qc::json::write_compact(qc::json::Value{{"n", n}, {"pad", std::string(pad, static_cast<char>('a' + n % 26))}});
}

bool is_whole_version(const std::string& text, std::uint64_t& n) {
  auto parsed = qc::json::read(text);
  if (!parsed || !parsed.value->is_object() || !parsed.value->contains("n")) return false;
  n = (*parsed.value)["n"].get<std::uint64_t>();
  return text == version_text(n);
}

}  // namespace

TEST_F(StoreTest, KilledWhileSavingLeavesOldOrNew) {
  const auto target = data / "threads" / "t.json";
  ASSERT_FALSE(qc::write_atomically(target, version_text(0)));
  std::mt19937 rng(12345);
  std::uint64_t highest_seen = 0;
  for (int round = 0; round < 12; ++round) {
    // The child tells through the pipe when its first save is done, so that each round kills
    // it at a random moment of a later one, however slow the machine is.
    int first_saved[2];
    ASSERT_EQ(::pipe(first_saved), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(first_saved[0]);
      qc::FileWriter writer(target);
      for (std::uint64_t n = 1 + round * 100000ull;; ++n) {
        writer.write(version_text(n));
        if (first_saved[1] >= 0 && ::write(first_saved[1], "s", 1) >= 0) {
          ::close(first_saved[1]);
          first_saved[1] = -1;
        }
      }
    }
    ::close(first_saved[1]);
    char saved = 0;
    ASSERT_EQ(::read(first_saved[0], &saved, 1), 1) << "round " << round << ": the child ended before saving";
    ::close(first_saved[0]);
    ::usleep(std::uniform_int_distribution<int>(2000, 40000)(rng));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    std::uint64_t n = 0;
    const std::string text = read_text(target);
    ASSERT_TRUE(is_whole_version(text, n)) << "round " << round << ": " << text.size() << " bytes";
    EXPECT_GE(n, highest_seen);
    highest_seen = n;
  }
  EXPECT_GT(highest_seen, 0u);  // the children did write
}
