#include "jobs/mailbox.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QThread>

namespace qc::jobs {

struct Mailbox::Box {
  QPointer<QObject> receiver;  // read only on the receiver's thread
  QObject* post_box = nullptr;
  ~Box() {
    if (!post_box) return;
    // A call still queued when the application ends is destroyed while Qt holds the lock of the
    // posted events: posting a deletion from there would wait for that lock forever.
    if (QCoreApplication::closingDown() && post_box->thread() == QThread::currentThread())
      delete post_box;
    else
      post_box->deleteLater();
  }
};

Mailbox::Mailbox(QObject* receiver) : box_(std::make_shared<Box>()) {
  if (!receiver) return;
  box_->receiver = receiver;
  box_->post_box = new QObject;
  box_->post_box->moveToThread(receiver->thread());
}

void Mailbox::post(std::function<void()> fn) const {
  if (!box_->post_box) return;
  // The call holds the box, so the post box outlives every call posted to it.
  QMetaObject::invokeMethod(
      box_->post_box,
      [box = box_, fn = std::move(fn)] {
        if (box->receiver) fn();
      },
      Qt::QueuedConnection);
}

}  // namespace qc::jobs
