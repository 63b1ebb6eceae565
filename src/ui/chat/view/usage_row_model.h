#pragma once
// Under the composer card: the usage row (the plan limits of the chosen source, the context and
// the output speed) and its popover, with the source rows that write the setting. A part of the
// ChatView.
#include <QtQml/qqmlregistration.h>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include "core/settings_enums.h"
#include "ui/chat/view/panel_rows.h"

namespace qc {
namespace usage {
class UsageBarService;
}
namespace catalog {
struct PlanLimitRows;
}
}  // namespace qc

namespace qc::chat {

class ChatView;

class UsageRowModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the chat view")
  Q_PROPERTY(qc::chat::UsageLine line READ line NOTIFY changed)
  Q_PROPERTY(qc::chat::UsagePanel panel READ panel NOTIFY changed)

 public:
  explicit UsageRowModel(ChatView& view);
  ~UsageRowModel() override;

  // The app's usage bar state (the Codex reading) and its refresh; none shows Codex as checking.
  void set_usage_bar(usage::UsageBarService* usage_bar);
  UsageLine line() const;
  // Only while its popover is open.
  UsagePanel panel() const;
  // "usage-source-Claude", "usage-source-Codex" or "usage-bar-hide".
  Q_INVOKABLE void chooseUsageRow(const QString& id);

 signals:
  void changed();

 private:
  // The rows of the usage bar's source for the thread's provider instance.
  catalog::PlanLimitRows plan_limit_rows(UsageBar source) const;

  ChatView& view_;
  QPointer<usage::UsageBarService> usage_bar_;
  QMetaObject::Connection usage_bar_conn_;
};

}  // namespace qc::chat
