// Texts whose copies share their bytes behave as strings would, and a copy of a growing text
// neither costs a copy of its bytes nor changes while the original grows.
#include "text/shared_text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace qc::text {
namespace {

TEST(SharedText, ACopyOfAGrowingTextSharesItsBytesAndKeepsWhatItSaw) {
  SharedText reply("The start");
  for (int i = 0; i < 5; ++i) reply.append(std::string(20, '.'));  // grown, so with room to spare
  const SharedText snapshot = reply;
  ASSERT_TRUE(snapshot.shares_bytes_with(reply));
  const char* seen = snapshot.data();
  reply.append(" and more");  // past what the snapshot sees, in the same bytes
  EXPECT_TRUE(snapshot.shares_bytes_with(reply));
  EXPECT_EQ(snapshot.data(), seen);
  EXPECT_EQ(snapshot, "The start" + std::string(100, '.'));
  EXPECT_EQ(reply, "The start" + std::string(100, '.') + " and more");

  // The shorter copy appended to gets bytes of its own; neither sees the other's end.
  SharedText other = snapshot;
  other.append("!");
  EXPECT_FALSE(other.shares_bytes_with(reply));
  EXPECT_EQ(other, "The start" + std::string(100, '.') + "!");
  EXPECT_EQ(reply, "The start" + std::string(100, '.') + " and more");
  EXPECT_EQ(snapshot.size(), 109u);
}

TEST(SharedText, TakesAStringsBytesAndAppendsToItselfSafely) {
  std::string long_text(1000, 'x');
  const char* bytes = long_text.data();
  SharedText taken(std::move(long_text));
  EXPECT_EQ(taken.data(), bytes);
  EXPECT_EQ(taken.size(), 1000u);
  taken.append(taken.view().substr(0, 10));  // a piece of itself, which growing moves
  EXPECT_EQ(taken, std::string(1010, 'x'));
  SharedText empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_STREQ(empty.data(), "");
  empty.append("");
  EXPECT_EQ(empty, "");
}

// Random changes to a handful of copies, checked against plain strings.
TEST(SharedText, RandomChangesToCopiesMatchStrings) {
  std::mt19937 rng(5);
  std::vector<SharedText> texts(4);
  std::vector<std::string> want(4);
  for (int step = 0; step < 20000; ++step) {
    const std::size_t a = rng() % 4, b = rng() % 4;
    switch (rng() % 8) {
      case 0: texts[a] = texts[b], want[a] = want[b]; break;
      case 1: texts[a].clear(), want[a].clear(); break;
      case 2: {
        const std::string s(rng() % 40, char('a' + rng() % 26));
        texts[a] = s, want[a] = s;
        break;
      }
      default: {
        const std::string s(rng() % 300, char('a' + rng() % 26));
        texts[a].append(s), want[a] += s;
      }
    }
    for (std::size_t i = 0; i < 4; ++i) ASSERT_EQ(texts[i], want[i]) << "step " << step << " text " << i;
  }
}

// The saver reads its copy on its own thread while the session keeps appending.
TEST(SharedText, ACopyReadOnAnotherThreadStaysWholeWhileTheOriginalGrows) {
  SharedText reply(std::string(1 << 16, 'a'));
  std::vector<SharedText> snapshots;
  std::atomic<int> bad{0};
  for (int round = 0; round < 20; ++round) {
    const SharedText snapshot = reply;
    std::thread reader([snapshot, &bad] {
      for (int pass = 0; pass < 4; ++pass)
        for (char c : snapshot)
          if (c != 'a') ++bad;
    });
    for (int i = 0; i < 200; ++i) reply.append(std::string(997, 'a'));
    reader.join();
    snapshots.push_back(snapshot);
  }
  EXPECT_EQ(bad.load(), 0);
  EXPECT_EQ(reply.size(), (1u << 16) + 20u * 200u * 997u);
  for (std::size_t i = 0; i < snapshots.size(); ++i) EXPECT_EQ(snapshots[i].size(), (1u << 16) + i * 200u * 997u);
}

}  // namespace
}  // namespace qc::text
