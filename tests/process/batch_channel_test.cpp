#include "process/batch_channel.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <atomic>
#include <chrono>
#include <thread>

namespace qc::process {
namespace {

QCoreApplication& app() {
  static int argc = 1;
  static char name[] = "test_process";
  static char* argv[] = {name, nullptr};
  static auto* instance = new QCoreApplication(argc, argv);
  return *instance;
}

TEST(BatchChannel, DeliversEverythingInOrderInFewBatches) {
  app();
  std::vector<int> got;
  int batches = 0;
  BatchReceiver<int> receiver([&](std::vector<int>&& batch) {
    ++batches;
    got.insert(got.end(), batch.begin(), batch.end());
  });
  auto sender = receiver.sender();
  constexpr int kCount = 200000;
  std::thread producer([sender] {
    for (int i = 0; i < kCount; ++i) ASSERT_TRUE(sender->send(i));
  });
  QElapsedTimer timer;
  timer.start();
  QTimer tick;  // bounds each wait
  tick.start(20);
  while (got.size() < static_cast<std::size_t>(kCount) && timer.elapsed() < 20000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  producer.join();
  QCoreApplication::processEvents();
  ASSERT_EQ(got.size(), static_cast<std::size_t>(kCount));
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(got[i], i);
  EXPECT_LT(batches, kCount / 10);  // one wake-up per drain, not per value
}

TEST(BatchChannel, SendingFailsOnceTheReceiverIsGone) {
  app();
  auto receiver = std::make_unique<BatchReceiver<std::string>>(
      [](std::vector<std::string>&&) { FAIL() << "a destroyed receiver must not be called"; });
  auto sender = receiver->sender();
  EXPECT_TRUE(sender->send("pending"));  // a wake-up is now posted to the receiver
  receiver.reset();
  EXPECT_FALSE(sender->send("late"));
  EXPECT_TRUE(sender->closed());
  QCoreApplication::processEvents();
}

// A flood from a reader thread stops at the bound until the receiver takes the queue, and then
// arrives whole and in order.
TEST(BatchChannel, AFloodWaitsForTheReceiverInsteadOfQueueingWithoutBound) {
  app();
  constexpr std::size_t kCapacity = 64;
  constexpr int kCount = 20000;
  std::vector<int> got;
  BatchReceiver<int> receiver([&](std::vector<int>&& batch) { got.insert(got.end(), batch.begin(), batch.end()); },
                              nullptr, kCapacity);
  auto sender = receiver.sender();
  std::atomic<int> sent{0};
  std::thread producer([sender, &sent] {
    for (int i = 0; i < kCount; ++i) {
      if (!sender->send(i)) return;
      ++sent;
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the receiver's thread is busy
  EXPECT_EQ(sent.load(), int(kCapacity));
  QElapsedTimer timer;
  timer.start();
  while (got.size() < std::size_t(kCount) && timer.elapsed() < 20000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  producer.join();
  ASSERT_EQ(got.size(), std::size_t(kCount));
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(got[i], i);
}

// Long values count by their weight: a reader of 64 KiB lines far ahead of its receiver holds a
// few of them, not thousands; a value heavier than the whole bound still goes on its own.
TEST(BatchChannel, HeavyValuesWaitOnceTheirBytesReachTheBound) {
  app();
  constexpr std::size_t kLine = 64 << 10;
  std::size_t got = 0;
  BatchReceiver<std::string> receiver([&](std::vector<std::string>&& batch) { got += batch.size(); }, nullptr,
                                      8192, 4 * kLine);
  auto sender = receiver.sender();
  std::atomic<int> sent{0};
  std::thread producer([sender, &sent] {
    for (int i = 0; i < 100; ++i) {
      if (!sender->send(std::string(kLine, 'x'), kLine)) return;
      ++sent;
    }
    if (sender->send(std::string(16 * kLine, 'y'), 16 * kLine)) ++sent;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the receiver's thread is busy
  EXPECT_EQ(sent.load(), 4);
  QElapsedTimer timer;
  timer.start();
  while (got < 101 && timer.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  producer.join();
  EXPECT_EQ(got, 101u);
}

TEST(BatchChannel, TheReceiversOwnThreadNeverWaitsAndAGoneReceiverFreesAWaitingSender) {
  app();
  auto receiver = std::make_unique<BatchReceiver<int>>([](std::vector<int>&&) {}, nullptr, 4);
  auto sender = receiver->sender();
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(sender->send(i));  // past the bound, on the receiver's thread
  std::atomic<bool> refused{false};
  std::thread producer([sender, &refused] {
    while (sender->send(0)) {
    }
    refused = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(refused.load());  // waiting for room
  receiver.reset();
  producer.join();
  EXPECT_TRUE(refused.load());
  QCoreApplication::processEvents();
}

}  // namespace
}  // namespace qc::process
