#pragma once
// The confirmation dialog that guards archiving, unpinning and deleting threads: a title, an
// optional description, "Cancel" and "Confirm" (in the danger style for deleting). "Confirm"
// runs the guarded action once and closes; every other way of closing runs nothing.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <string_view>

#include "workspace/workspace_services.h"

namespace qc::ui {

class ConfirmDialogModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Opened by the workspace frame")
  Q_PROPERTY(bool open READ is_open NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString description READ description NOTIFY changed)
  Q_PROPERTY(bool destructive READ destructive NOTIFY changed)
  Q_PROPERTY(QString confirmLabel READ confirm_label NOTIFY changed)
  Q_PROPERTY(QString cancelLabel READ cancel_label CONSTANT)
  Q_PROPERTY(QString cancelId READ cancel_id NOTIFY changed)
  Q_PROPERTY(QString confirmId READ confirm_id NOTIFY changed)

 public:
  using Action = std::function<void()>;
  explicit ConfirmDialogModel(QObject* parent = nullptr) : QObject(parent) {}

  // Opens for the question (title and detail as `confirm_message` splits it); a dialog still
  // open is dropped unanswered. `declined` runs on "Cancel", Escape and the backdrop.
  void open(std::string_view message, bool destructive, Action action, Action declined = {},
            const ConfirmButtons& buttons = {});

  Q_INVOKABLE void confirm();
  Q_INVOKABLE void cancel();

  bool is_open() const { return open_; }
  QString title() const { return title_; }
  QString description() const { return description_; }
  bool destructive() const { return destructive_; }
  QString confirm_label() const { return QString::fromStdString(buttons_.confirm_label); }
  QString cancel_label() const { return QStringLiteral("Cancel"); }
  QString cancel_id() const { return QString::fromStdString(buttons_.cancel_id); }
  QString confirm_id() const { return QString::fromStdString(buttons_.confirm_id); }

 signals:
  void changed();
  // About to show, before its view takes the keys (nothing in QML follows it).
  void opening();

 private:
  bool open_ = false;
  QString title_;
  QString description_;
  bool destructive_ = false;
  ConfirmButtons buttons_;
  std::shared_ptr<Action> action_;
  Action declined_;
};

}  // namespace qc::ui
