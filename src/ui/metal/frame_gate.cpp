#include "ui/metal/frame_gate.h"

#include <QQuickWindow>
#include <algorithm>

namespace qc::metal {

FrameGate::FrameGate(QQuickItem* parent) : QQuickItem(parent) {
  setObjectName(QStringLiteral("frame-gate"));
  setVisible(false);
  setEnabled(false);
  longest_.setSingleShot(true);
  longest_.setInterval(kLongestHoldMs);
  connect(&longest_, &QTimer::timeout, this, &FrameGate::run_all);
}

FrameGate* FrameGate::of(QQuickWindow* window) {
  if (!window || !window->contentItem()) return nullptr;
  if (auto* gate = window->contentItem()->findChild<FrameGate*>(QString(), Qt::FindDirectChildrenOnly)) return gate;
  return new FrameGate(window->contentItem());
}

bool FrameGate::holds() const { return window() && window()->isVisible() && window()->isExposed(); }

void FrameGate::request(QObject* owner, std::function<void()> work) {
  if (!holds()) {
    flush(owner);
    work();
    return;
  }
  const auto same = [owner](const Held& h) { return h.key == owner; };
  if (auto it = std::find_if(held_.begin(), held_.end(), same); it != held_.end()) {
    it->owner = owner;  // a new owner where a gone one lived takes its place
    it->work = std::move(work);
  } else {
    held_.push_back({owner, owner, std::move(work)});
  }
  if (!longest_.isActive()) longest_.start();
  polish();
}

void FrameGate::flush(QObject* owner) {
  const auto it = std::find_if(held_.begin(), held_.end(), [owner](const Held& h) { return h.key == owner; });
  if (it == held_.end()) return;
  Held h = std::move(*it);
  held_.erase(it);
  if (h.owner) h.work();
}

void FrameGate::cancel(QObject* owner) {
  std::erase_if(held_, [owner](const Held& h) { return h.key == owner; });
}

void FrameGate::updatePolish() { run_all(); }

void FrameGate::run_all() {
  longest_.stop();
  // Work held again while this runs is run in the same polish, after it.
  std::vector<Held> now;
  now.swap(held_);
  for (Held& h : now)
    if (h.owner) h.work();
}

}  // namespace qc::metal
