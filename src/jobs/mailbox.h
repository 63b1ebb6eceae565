// Hands calls made on any thread to one receiver, on the receiver's own thread.
#pragma once

#include <functional>
#include <memory>

class QObject;

namespace qc::jobs {

// A worker must never touch a receiver that may be dying on its own thread (a QPointer read
// there races the destructor). The mailbox posts to an object of its own on the receiver's
// thread, and only there, after the call arrived, is the receiver looked at.
// Make it while the receiver is alive; copies share one mailbox; post from any thread.
class Mailbox {
 public:
  explicit Mailbox(QObject* receiver);
  // Runs fn on the receiver's thread, unless the receiver is gone by then: fn is dropped.
  void post(std::function<void()> fn) const;

 private:
  struct Box;
  std::shared_ptr<Box> box_;
};

}  // namespace qc::jobs
