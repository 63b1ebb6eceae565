#include "ui/sidebar/snooze_dialog.h"

#include <QtQml/QQmlEngine>

namespace qc::sidebar {

SnoozeDialog::SnoozeDialog(Snooze snooze, QObject* parent) : QObject(parent), snooze_(std::move(snooze)) {}

SnoozeDialog::~SnoozeDialog() = default;

void SnoozeDialog::open(std::vector<std::uint64_t> threads) {
  if (threads.empty()) return;
  auto* form = new CustomSnoozeModel(std::chrono::system_clock::now(),
                                     [this, threads = std::move(threads)](CustomSnoozeModel::Clock::time_point until) {
                                       if (snooze_) snooze_(threads, until);
                                     });
  QQmlEngine::setObjectOwnership(form, QQmlEngine::CppOwnership);
  connect(form, &CustomSnoozeModel::done, this, &SnoozeDialog::close);
  form_.reset(form);
  emit formChanged();
}

void SnoozeDialog::close() {
  if (!form_) return;
  form_.reset();
  emit formChanged();
}

}  // namespace qc::sidebar
