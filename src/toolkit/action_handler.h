#pragma once
// Handlers of actions attached to items, and application-wide listeners.
#include <functional>
#include <string>
#include <string_view>

#include <QtQml/qqml.h>
#include <QObject>
#include <QString>

#include "toolkit/action.h"

class QQmlEngine;
class QQuickItem;

namespace qc::toolkit {

// What a QML handler receives; setting `accepted` to false passes the action on.
class ActionEvent : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("ActionEvent is made by the dispatcher")
  Q_PROPERTY(QString action READ action CONSTANT)
  Q_PROPERTY(bool accepted READ accepted WRITE setAccepted)

 public:
  explicit ActionEvent(QString action, QObject* parent = nullptr) : QObject(parent), action_(std::move(action)) {}
  QString action() const { return action_; }
  bool accepted() const { return accepted_; }
  void setAccepted(bool accepted) { accepted_ = accepted; }

 private:
  QString action_;
  bool accepted_ = true;
};

// Declared inside the item whose view handles the action:
//   ActionHandler { action: "quorline_code::FindInThread"; onTriggered: (event) => view.openFind() }
// The action reaches it only while the keyboard focus lies inside that item.
class ActionHandler : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString action READ action WRITE setAction NOTIFY actionChanged)
  Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)

 public:
  explicit ActionHandler(QObject* parent = nullptr) : QObject(parent) {}
  QString action() const { return action_; }
  void setAction(const QString& action);
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);

  // Emits triggered; answers whether the handler kept the action.
  bool trigger(const Action& action);

 signals:
  void triggered(qc::toolkit::ActionEvent* event);
  void actionChanged();
  void enabledChanged();

 private:
  QString action_;
  bool enabled_ = true;
};

// Answers true when it handled the action, false to pass it on.
using ActionHandlerFn = std::function<bool(const Action&)>;

// A C++ handler on `item` for the action named `action_name`; it is dropped with the item and is
// skipped once `context` (when given) has been destroyed.
void add_action_handler(QQuickItem* item, std::string_view action_name, QObject* context, ActionHandlerFn fn);

template <typename A>
void on_action(QQuickItem* item, QObject* context, std::function<bool()> fn) {
  add_action_handler(item, A::kName, context, [fn = std::move(fn)](const Action&) { return fn(); });
}

// Delivers `action` along the path from `focused` up to the root, innermost first, then to the
// application-wide listeners of `registry` (when given). Answers whether anything handled it.
bool deliver_action(QQuickItem* focused, const Action& action, const ActionRegistry* registry);

// The registry that handlers made by `engine` check their action names against (an unknown
// name is reported on stderr). Without one the names go unchecked.
void set_engine_action_registry(QQmlEngine& engine, const ActionRegistry* registry);
const ActionRegistry* engine_action_registry(const QObject* qml_object);

// True while an action is being delivered; work that must not run inside a dispatch defers itself.
bool dispatching_action();

}  // namespace qc::toolkit
