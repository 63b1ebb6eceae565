#pragma once
// A surface whose feature is not built yet: it names itself, says so, and leaves by its close
// button or Escape, so a user who opened it is never stuck in an empty place.
#include <functional>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace qc::ui {

// "Terminal is not built yet."
QString stand_in_note(const QString& name);

class StandIn : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the feature it stands in for")
  Q_PROPERTY(QString name READ name CONSTANT)
  Q_PROPERTY(QString note READ note CONSTANT)

 public:
  // `leave` takes the surface away (the feature's own close).
  StandIn(QString name, std::function<void()> leave, QObject* parent = nullptr)
      : QObject(parent), name_(std::move(name)), leave_(std::move(leave)) {}

  QString name() const { return name_; }
  QString note() const { return stand_in_note(name_); }
  // The close button and Escape.
  Q_INVOKABLE void close() {
    if (leave_) leave_();
  }

 private:
  QString name_;
  std::function<void()> leave_;
};

}  // namespace qc::ui
