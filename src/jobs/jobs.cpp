#include "jobs/jobs.h"
#include "core/report.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRunnable>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace qc::jobs {

struct Jobs::State {
  QThreadPool pool;
  // The UI thread's loops (rasterising while the pool parses the saved threads) get helpers that
  // background work never occupies, so the UI thread does not end up doing every part itself.
  QThreadPool ui_helpers;
  std::mutex mutex;
  std::condition_variable idle;
  std::size_t pending = 0;                                  // jobs whose result is not delivered yet
  std::size_t long_jobs = 0;                                // threads of long jobs still running
  std::unordered_map<std::string, std::deque<Task>> lanes;  // a lane exists while it has work

  void finish_one() {
    std::lock_guard lock(mutex);
    --pending;
    idle.notify_all();
  }
};

struct Jobs::Ticket {
  std::shared_ptr<State> state;
  ~Ticket() { state->finish_one(); }
};

namespace {

// A job that throws must not take the process with it; the failure is only reported, because
// its caller gets no result (the receiver's done is not called).
void run_guarded(const Jobs::Task& task) {
  try {
    task();
  } catch (const std::exception& e) {
    report_line(std::string("a background job failed: ") + e.what());
  } catch (...) {
    report_line("a background job failed");
  }
}

// Each step of nice gives a thread about 1.25 times less processor than its rivals.
constexpr int kYieldingNice = 5;

}  // namespace

Jobs::Jobs() : state_(std::make_shared<State>()) {
  state_->pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 2, 8));
  state_->pool.setObjectName("jobs");
  state_->ui_helpers.setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 8));
  state_->ui_helpers.setObjectName("jobs-ui");
}

Jobs::~Jobs() {
  state_->pool.waitForDone();
  state_->ui_helpers.waitForDone();
  std::unique_lock lock(state_->mutex);
  state_->idle.wait(lock, [&] { return state_->long_jobs == 0 && state_->lanes.empty(); });
}

std::shared_ptr<Jobs::Ticket> Jobs::begin_job() {
  {
    std::lock_guard lock(state_->mutex);
    ++state_->pending;
  }
  return std::shared_ptr<Ticket>(new Ticket{state_});
}

Jobs::Task Jobs::counted(Task work) {
  return [ticket = begin_job(), work = std::move(work)] { work(); };
}

void Jobs::post(const Mailbox& mailbox, std::shared_ptr<Ticket> ticket, std::function<void()> fn) {
  mailbox.post([ticket = std::move(ticket), fn = std::move(fn)] { fn(); });
}

void Jobs::submit_pool(Task task) {
  state_->pool.start([task = std::move(task)]() mutable {
    run_guarded(task);
    task = nullptr;  // drops the ticket of a job without a receiver here, on the worker
  });
}

void Jobs::submit_lane(const std::string& lane, Task task) {
  {
    std::lock_guard lock(state_->mutex);
    auto [it, created] = state_->lanes.try_emplace(lane);
    it->second.push_back(std::move(task));
    if (!created) return;  // the lane's runner takes it in turn
  }
  state_->pool.start([state = state_, lane] {
    for (;;) {
      Task next;
      {
        std::lock_guard lock(state->mutex);
        auto it = state->lanes.find(lane);
        if (it->second.empty()) {
          state->lanes.erase(it);
          state->idle.notify_all();
          return;
        }
        next = std::move(it->second.front());
        it->second.pop_front();
      }
      run_guarded(next);
    }
  });
}

void Jobs::submit_long(const char* thread_name, Task task) {
  {
    std::lock_guard lock(state_->mutex);
    ++state_->long_jobs;
  }
  std::thread([state = state_, name = std::string(thread_name), task = std::move(task)]() mutable {
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
    run_guarded(task);
    task = nullptr;
    std::lock_guard lock(state->mutex);
    --state->long_jobs;
    state->idle.notify_all();
  }).detach();
}

void Jobs::parallel_for(std::size_t count, const std::function<void(std::size_t)>& body) {
  if (count == 0) return;
  const QCoreApplication* app = QCoreApplication::instance();
  QThreadPool& pool = app && QThread::currentThread() == app->thread() ? state_->ui_helpers : state_->pool;
  const std::size_t helpers = std::min<std::size_t>(count - 1, std::size_t(pool.maxThreadCount()));
  if (helpers == 0) {
    for (std::size_t i = 0; i < count; ++i) body(i);
    return;
  }
  struct Shared {
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable done;
    std::size_t active = 0;
    bool closed = false;
    const std::function<void(std::size_t)>* body = nullptr;
    void work(std::size_t count) {
      for (std::size_t i = next++; i < count; i = next++) (*body)(i);
    }
  };
  auto shared = std::make_shared<Shared>();
  shared->body = &body;
  // A helper that starts only after the caller ran out of parts does nothing, so the caller
  // never waits for a pool thread to become free (nested loops cannot deadlock).
  for (std::size_t h = 0; h < helpers; ++h) {
    pool.start([shared, count] {
      {
        std::lock_guard lock(shared->mutex);
        if (shared->closed) return;
        ++shared->active;
      }
      shared->work(count);
      std::lock_guard lock(shared->mutex);
      if (--shared->active == 0) shared->done.notify_all();
    });
  }
  shared->work(count);
  std::unique_lock lock(shared->mutex);
  shared->closed = true;
  shared->done.wait(lock, [&] { return shared->active == 0; });
}

void Jobs::background_for(std::size_t count, const std::function<void(std::size_t)>& body) {
  if (count == 0) return;
  const std::size_t width = std::min<std::size_t>(count, std::size_t(state_->pool.maxThreadCount()));
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> threads;
  threads.reserve(width);
  for (std::size_t t = 0; t < width; ++t)
    threads.emplace_back([&] {
      pthread_setname_np(pthread_self(), "jobs-yielding");
      // Only ever raised: an unprivileged thread could not lower it again, hence threads of
      // their own rather than the pool's. Relative, so a program started under nice keeps its order.
      const auto self = static_cast<id_t>(::gettid());
      errno = 0;
      const int now = ::getpriority(PRIO_PROCESS, self);
      if (errno == 0) ::setpriority(PRIO_PROCESS, self, std::min(now + kYieldingNice, 19));
      for (std::size_t i = next++; i < count; i = next++) body(i);
    });
  for (auto& thread : threads) thread.join();
}

void Jobs::wait_idle() {
  QCoreApplication* app = QCoreApplication::instance();
  const bool on_app_thread = app && QThread::currentThread() == app->thread();
  for (;;) {
    if (on_app_thread) QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    std::unique_lock lock(state_->mutex);
    if (state_->pending == 0 && state_->lanes.empty() && state_->long_jobs == 0) return;
    state_->idle.wait_for(lock, std::chrono::milliseconds(on_app_thread ? 2 : 50));
  }
}

}  // namespace qc::jobs
