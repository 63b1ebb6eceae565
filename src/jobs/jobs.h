#pragma once

#include <QtCore/QMetaObject>
#include <QtCore/QObject>

#include "jobs/mailbox.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace qc::jobs {

// The one way to run blocking work off the UI thread. Short jobs share a pool; jobs of one lane
// (one file, one repository) run one at a time in order; long jobs that may block for seconds
// (probes, one-shot runs, clients that wait) get threads of their own so they never starve saving.
// Results come back on the receiver's thread and are dropped when the receiver died meanwhile.
class Jobs {
 public:
  Jobs();
  ~Jobs();  // waits for every job's work
  Jobs(const Jobs&) = delete;
  Jobs& operator=(const Jobs&) = delete;

  using Task = std::function<void()>;

  template <class Work, class Done>
  void run(QObject* receiver, Work work, Done done) {
    submit_pool(deliver(receiver, std::move(work), std::move(done)));
  }
  template <class Work, class Done>
  void run_in_lane(const std::string& lane, QObject* receiver, Work work, Done done) {
    submit_lane(lane, deliver(receiver, std::move(work), std::move(done)));
  }
  template <class Work, class Done>
  void run_long(const char* thread_name, QObject* receiver, Work work, Done done) {
    submit_long(thread_name, deliver(receiver, std::move(work), std::move(done)));
  }

  void run(Task work) { submit_pool(counted(std::move(work))); }
  void run_in_lane(const std::string& lane, Task work) { submit_lane(lane, counted(std::move(work))); }
  void run_long(const char* thread_name, Task work) { submit_long(thread_name, counted(std::move(work))); }

  // Runs body(0..count-1) spread over the pool and the calling thread; returns when all are done.
  // For CPU-bound loops whose parts are independent (parsing many files, rasterising rows).
  void parallel_for(std::size_t count, const std::function<void(std::size_t)>& body);

  // The same loop on threads of its own that yield the processor to the program's other threads
  // (a higher nice value), while the caller waits. For bulk work at start that must not slow the
  // window being built on a machine with few cores. The threads end with the loop, so no other
  // work, thread or process inherits their lower priority.
  void background_for(std::size_t count, const std::function<void(std::size_t)>& body);

  // Blocks until every job submitted so far, and the delivery of its result, is done. Deliveries
  // to objects of the calling thread are run from here, so tests and shutdown can call it on the
  // UI thread.
  void wait_idle();

 private:
  struct State;

  // Held by a job until its result is delivered or dropped; the job is pending while one exists.
  struct Ticket;
  std::shared_ptr<Ticket> begin_job();

  // Wraps work so that its result reaches done on the receiver's thread.
  template <class Work, class Done>
  Task deliver(QObject* receiver, Work work, Done done) {
    return [state = state_, ticket = begin_job(), mailbox = Mailbox(receiver), work = std::move(work),
            done = std::move(done)]() mutable {
      using Result = std::invoke_result_t<Work&>;
      if constexpr (std::is_void_v<Result>) {
        work();
        post(mailbox, ticket, [done = std::move(done)]() mutable { done(); });
      } else {
        auto result = std::make_shared<Result>(work());
        post(mailbox, ticket, [done = std::move(done), result]() mutable { done(std::move(*result)); });
      }
    };
  }
  Task counted(Task work);

  // Runs fn on the mailbox's receiver's thread; a receiver that is gone by then drops it and
  // with it the ticket.
  static void post(const Mailbox& mailbox, std::shared_ptr<Ticket> ticket, std::function<void()> fn);

  void submit_pool(Task task);
  void submit_lane(const std::string& lane, Task task);
  void submit_long(const char* thread_name, Task task);

  std::shared_ptr<State> state_;
};

}  // namespace qc::jobs
