#pragma once
// The custom snooze dialog's place over the window: the form while it is open (made afresh each
// time, on one hour from then), none while closed. The sidebar's feature opens it for the threads
// a menu's "Custom…" names and snoozes them with the instant chosen.

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ui/sidebar/custom_snooze.h"

namespace qc::sidebar {

class SnoozeDialog : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the sidebar feature")
  Q_PROPERTY(qc::sidebar::CustomSnoozeModel* form READ form NOTIFY formChanged)

 public:
  using Snooze = std::function<void(const std::vector<std::uint64_t>& threads, CustomSnoozeModel::Clock::time_point)>;
  explicit SnoozeDialog(Snooze snooze, QObject* parent = nullptr);
  ~SnoozeDialog() override;

  // Opens a fresh form for the threads (the workspace's keys); none opens for no thread.
  void open(std::vector<std::uint64_t> threads);
  Q_INVOKABLE void close();
  bool is_open() const { return form_ != nullptr; }
  CustomSnoozeModel* form() const { return form_.get(); }

 signals:
  void formChanged();

 private:
  // The view may still be inside a handler of the old form.
  struct Later {
    void operator()(QObject* o) const {
      if (o) o->deleteLater();
    }
  };
  Snooze snooze_;
  std::unique_ptr<CustomSnoozeModel, Later> form_;
};

}  // namespace qc::sidebar
