#pragma once
// The toasts a window shows above its content, newest last, each removed after its lifetime.
#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <functional>

class QTimer;

namespace qc::metal {
struct Palette;
}

namespace qc::toolkit {

inline constexpr int kDefaultToastLifetimeMs = 5000;

struct Toast {
  QString kind = QStringLiteral("info");  // "info", "success", "warning" or "error"
  QString title;
  QString message;
  int lifetime_ms = kDefaultToastLifetimeMs;
  int id = 0;
  // An optional button ("View PR"): its element id, label and what a click does (the toast then goes).
  QString action_id;
  QString action_label;
  bool action_danger = false;  // drawn as a destructive button
  std::function<void()> on_action;
};

class ToastModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("ToastModel belongs to a RootView")
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role { IdRole = Qt::UserRole + 1, KindRole, TitleRole, MessageRole, BorderRole, ActionIdRole, ActionLabelRole,
              ActionDangerRole };

  explicit ToastModel(QObject* parent = nullptr);

  // The palette the kinds' edge colours come from (Bone until set); never null.
  void set_palette(const metal::Palette* palette);

  // Shows a toast; answers its id.
  int post(Toast toast);
  int post_message(const QString& message) {
    Toast t;
    t.message = message;
    return post(std::move(t));
  }
  Q_INVOKABLE void dismiss(int id);
  // The toast's button: runs its action, then the toast goes.
  Q_INVOKABLE void triggerAction(int id);

  const QList<Toast>& toasts() const { return toasts_; }
  int count() const { return static_cast<int>(toasts_.size()); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 signals:
  void countChanged();

 private:
  QList<Toast> toasts_;
  int next_id_ = 1;
  const metal::Palette* palette_;
};

}  // namespace qc::toolkit
