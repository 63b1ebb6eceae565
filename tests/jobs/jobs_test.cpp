#include "jobs/jobs.h"
#include "jobs/free_memory.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#include <QtCore/QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace qc::jobs {
namespace {

using namespace std::chrono_literals;

std::string thread_name() {
  char name[16] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  return name;
}

TEST(Jobs, ResultsArriveOnTheReceiversThreadAndWorkRunsElsewhere) {
  Jobs jobs;
  QObject receiver;
  std::thread::id work_thread, done_thread;
  std::vector<int> results;
  for (int i = 0; i < 3; ++i) {
    jobs.run(
        &receiver,
        [&, i] {
          work_thread = std::this_thread::get_id();
          return i * 10;
        },
        [&](int value) {
          done_thread = std::this_thread::get_id();
          results.push_back(value);
        });
  }
  bool void_done = false;
  jobs.run(
      &receiver, [] {}, [&] { void_done = true; });
  jobs.wait_idle();
  EXPECT_NE(work_thread, std::this_thread::get_id());
  EXPECT_EQ(done_thread, std::this_thread::get_id());
  std::sort(results.begin(), results.end());
  EXPECT_EQ(results, (std::vector<int>{0, 10, 20}));
  EXPECT_TRUE(void_done);
}

TEST(Jobs, AReceiverThatDiedGetsNothingAndIsNotWaitedFor) {
  Jobs jobs;
  bool called = false;
  std::promise<void> release;
  auto released = release.get_future().share();
  {
    QObject receiver;
    jobs.run(
        &receiver,
        [released] {
          released.wait();
          return 1;
        },
        [&](int) { called = true; });
  }
  release.set_value();
  jobs.wait_idle();
  // A result posted to a receiver that dies before it runs is dropped too.
  // Whether the result is already queued or not yet sent when the receiver dies, it is dropped.
  auto* late = new QObject;
  std::atomic<bool> worked{false};
  jobs.run(
      late,
      [&] {
        worked = true;
        return 2;
      },
      [&](int) { called = true; });
  while (!worked) std::this_thread::sleep_for(1ms);
  delete late;
  jobs.wait_idle();
  EXPECT_FALSE(called);
  // Receivers dying while their jobs hand over results, many times over: the workers never
  // touch a dying receiver.
  for (int i = 0; i < 500; ++i) {
    auto* racing = new QObject;
    jobs.run(
        racing, [] { return 3; }, [&](int) { called = true; });
    delete racing;
  }
  jobs.wait_idle();
  EXPECT_FALSE(called);
}

TEST(Jobs, ALaneRunsItsJobsOneAtATimeInOrderWhileOtherLanesGoOn) {
  Jobs jobs;
  std::mutex mutex;
  std::vector<int> order;
  std::atomic<int> inside{0}, most_inside{0};
  std::promise<void> other_lane_ran;
  auto other = other_lane_ran.get_future().share();
  for (int i = 0; i < 40; ++i) {
    jobs.run_in_lane("a", [&, i, other] {
      if (i == 0) {
        EXPECT_EQ(other.wait_for(10s), std::future_status::ready) << "lane b waited for lane a";
      }
      int now = ++inside;
      most_inside = std::max(most_inside.load(), now);
      std::this_thread::sleep_for(100us);
      {
        std::lock_guard lock(mutex);
        order.push_back(i);
      }
      --inside;
    });
  }
  jobs.run_in_lane("b", [&] { other_lane_ran.set_value(); });
  jobs.wait_idle();
  EXPECT_EQ(most_inside.load(), 1);
  ASSERT_EQ(order.size(), 40u);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(order[i], i);
}

TEST(Jobs, LongJobsHaveNamedThreadsAndNeverStarveThePool) {
  Jobs jobs;
  QObject receiver;
  std::promise<void> release;
  auto released = release.get_future().share();
  std::vector<std::string> names;
  // More blocked long jobs than the pool has threads: a save must still get through.
  for (int i = 0; i < 12; ++i) {
    jobs.run_long(
        "agent-probe", &receiver,
        [released] {
          released.wait();
          return thread_name();
        },
        [&](std::string name) { names.push_back(name); });
  }
  std::promise<void> saved;
  jobs.run_in_lane("settings.json", [&] { saved.set_value(); });
  EXPECT_EQ(saved.get_future().wait_for(10s), std::future_status::ready);
  release.set_value();
  jobs.wait_idle();
  ASSERT_EQ(names.size(), 12u);
  for (const auto& name : names) EXPECT_EQ(name, "agent-probe");
}

TEST(Jobs, ParallelForCoversEveryIndexOnceAlsoWhenNested) {
  Jobs jobs;
  constexpr std::size_t outer = 16, inner = 1000;
  std::vector<std::atomic<int>> hits(outer * inner);
  for (int round = 0; round < 2; ++round) {
    // Called from pool jobs as well as from this thread: nested loops must not deadlock.
    for (std::size_t o = 0; o < outer; ++o) {
      jobs.run([&, o] { jobs.parallel_for(inner, [&](std::size_t i) { ++hits[o * inner + i]; }); });
    }
    jobs.wait_idle();
    jobs.parallel_for(outer * inner, [&](std::size_t i) { ++hits[i]; });
  }
  for (auto& h : hits) ASSERT_EQ(h.load(), 4);
  jobs.parallel_for(0, [](std::size_t) { FAIL(); });
}

int own_nice() { return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid())); }

TEST(Jobs, BackgroundForRunsEveryPartBelowTheCallersPriorityAndLeavesThePoolAsItWas) {
  Jobs jobs;
  const int caller_nice = own_nice();
  constexpr std::size_t count = 200;
  std::vector<std::atomic<int>> hits(count);
  std::mutex mutex;
  std::vector<int> nices;
  std::vector<std::thread::id> threads;
  jobs.background_for(count, [&](std::size_t i) {
    ++hits[i];
    std::lock_guard lock(mutex);
    nices.push_back(own_nice());
    threads.push_back(std::this_thread::get_id());
  });
  for (auto& h : hits) ASSERT_EQ(h.load(), 1);
  const int lowered = std::min(caller_nice + 5, 19);
  for (int nice : nices) ASSERT_EQ(nice, lowered);
  EXPECT_EQ(std::count(threads.begin(), threads.end(), std::this_thread::get_id()), 0) << "the caller only waits";
  EXPECT_EQ(own_nice(), caller_nice);
  // The pool's threads, which run every other job and start the agents' readers, keep theirs.
  std::vector<int> pool_nices(16);
  for (auto& nice : pool_nices) jobs.run([&nice] { nice = own_nice(); });
  jobs.wait_idle();
  for (int nice : pool_nices) EXPECT_EQ(nice, caller_nice);
  jobs.background_for(0, [](std::size_t) { FAIL(); });
}

TEST(Jobs, TheUiThreadsLoopsGetHelpersWhileThePoolIsBusy) {
  Jobs jobs;
  std::promise<void> release;
  auto released = release.get_future().share();
  // Background work holds every pool thread, as the start-up's reading of the threads does.
  for (int i = 0; i < 16; ++i) jobs.run([released] { released.wait(); });
  std::mutex mutex;
  std::vector<std::thread::id> threads;
  jobs.parallel_for(8, [&](std::size_t) {
    std::this_thread::sleep_for(20ms);
    std::lock_guard lock(mutex);
    threads.push_back(std::this_thread::get_id());
  });
  release.set_value();
  jobs.wait_idle();
  std::sort(threads.begin(), threads.end());
  const auto distinct = std::unique(threads.begin(), threads.end()) - threads.begin();
  EXPECT_GT(distinct, 1) << "the UI thread ran every part itself";
}

TEST(Jobs, AThrowingJobIsReportedAndTheOthersGoOn) {
  Jobs jobs;
  QObject receiver;
  bool done_called = false;
  int after = 0;
  testing::internal::CaptureStderr();
  jobs.run(
      &receiver, []() -> int { throw std::runtime_error("disk on fire"); }, [&](int) { done_called = true; });
  jobs.run_in_lane("x", [] { throw 3; });
  jobs.run_in_lane("x", [&] { after = 1; });
  jobs.wait_idle();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(done_called);
  EXPECT_EQ(after, 1);
  EXPECT_NE(err.find("quorline-code: a background job failed: disk on fire"), std::string::npos) << err;
}

// What is handed over is destroyed on a thread of its own, and the caller does not wait for it:
// here the destructor cannot end before the caller has returned.
TEST(FreeInBackground, DestroysOnAnotherThreadWithoutTheCallerWaiting) {
  struct Held {
    std::shared_future<void> caller_returned;
    std::promise<std::thread::id>* destroyed_on;
    std::vector<std::string> payload = std::vector<std::string>(1000, std::string(100, 'x'));
    Held(std::shared_future<void> f, std::promise<std::thread::id>* p) : caller_returned(std::move(f)), destroyed_on(p) {}
    Held(Held&& other) noexcept = default;
    ~Held() {
      if (!destroyed_on) return;  // moved from
      caller_returned.wait();
      destroyed_on->set_value(std::this_thread::get_id());
    }
  };
  std::promise<void> returned;
  std::promise<std::thread::id> destroyed_on;
  auto destroyed = destroyed_on.get_future();
  {
    Held held(returned.get_future().share(), &destroyed_on);
    free_in_background(std::move(held));
    held.destroyed_on = nullptr;
  }
  returned.set_value();
  ASSERT_EQ(destroyed.wait_for(30s), std::future_status::ready);
  EXPECT_NE(destroyed.get(), std::this_thread::get_id());
}

long faults_of_this_thread() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

// Page faults while this thread allocates `bytes` in small blocks and writes to each, and the
// number of pages written. The blocks stay allocated.
std::pair<long, long> faults_allocating(std::size_t bytes, std::vector<std::unique_ptr<char[]>>& kept) {
  constexpr std::size_t kBlock = 4000;
  const long before = faults_of_this_thread();
  for (std::size_t done = 0; done < bytes; done += kBlock) {
    kept.emplace_back(new char[kBlock]);
    std::fill_n(kept.back().get(), kBlock, char(1));
  }
  return {faults_of_this_thread() - before, long(bytes / 4096)};
}

// Whether a region asked for in huge pages gets them: not where they are turned off.
bool huge_pages_served() {
  constexpr std::size_t kHuge = 2 << 20;
  void* mapped = mmap(nullptr, 2 * kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return false;
  char* aligned = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(mapped) + kHuge - 1) & ~(kHuge - 1));
  madvise(aligned, kHuge, MADV_HUGEPAGE);
  const long before = faults_of_this_thread();
  for (std::size_t at = 0; at < kHuge; at += 4096) aligned[at] = 1;
  const long faults = faults_of_this_thread() - before;
  munmap(mapped, 2 * kHuge);
  return faults < 16;
}

// On the test's main thread, whose allocations come from the main heap.
TEST(WarmMainHeap, TheNextAllocationsFaultRarelyAndTheTrimKeepsTheTop) {
  if (!huge_pages_served()) GTEST_SKIP() << "no huge pages here";
  std::vector<std::unique_ptr<char[]>> kept;
  warm_main_heap();
  // The first 2 MiB may come in small pages: the heap's top need not start on a huge page's edge.
  const auto [faults, pages] = faults_allocating(8 << 20, kept);
  EXPECT_LT(faults, pages / 3) << "of " << pages << " pages written";
  // The start's give-back keeps the warm top for what follows.
  give_back_free_memory();
  const auto [after_trim, more_pages] = faults_allocating(3 << 20, kept);
  EXPECT_LT(after_trim, more_pages / 10) << "of " << more_pages << " pages written";
}

// Whether any mapping of this process asks for huge pages.
bool some_mapping_asks_for_huge_pages() {
  std::ifstream maps("/proc/self/smaps");
  for (std::string line; std::getline(maps, line);)
    if (line.rfind("VmFlags:", 0) == 0 && (line + " ").find(" hg ") != std::string::npos) return true;
  return false;
}

TEST(WarmThreadArenas, TheNextThreadsFaultRarelyUntilTheHeapsAreCooled) {
  if (!huge_pages_served()) GTEST_SKIP() << "no huge pages here";
  warm_thread_arenas(2);
  for (int i = 0; i < 2; ++i) {
    std::pair<long, long> seen;
    std::thread([&seen] {
      std::vector<std::unique_ptr<char[]>> kept;
      seen = faults_allocating(8 << 20, kept);
    }).join();
    // The first 2 MiB may come in small pages: the top need not start on a huge page's edge.
    EXPECT_LT(seen.first, seen.second / 3) << "thread " << i << ": of " << seen.second << " pages written";
  }
  EXPECT_TRUE(some_mapping_asks_for_huge_pages());
  cool_warm_heaps();
  EXPECT_FALSE(some_mapping_asks_for_huge_pages());
}

}  // namespace
}  // namespace qc::jobs
