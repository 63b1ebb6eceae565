#pragma once
// GUI tests fail on the QML warnings they cause: a TypeError or ReferenceError of a binding, a
// binding loop, any other message of a QML file, and QML's console. A warning is a defect of the
// view even when every expectation holds, and it is easier to mend where it first shows. Each
// message still reaches the log as before; the test that was running is marked failed with it,
// and one that comes between tests fails the binary.

#include <gtest/gtest.h>

#include <QtCore/QMutex>
#include <QtCore/QRegularExpression>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdio>
#include <utility>

namespace qc::test {

// The same lines the end-to-end journeys refuse in the program's output (tests/e2e/x11_driver.py).
inline bool is_qml_warning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtInfoMsg) return false;
  const QLatin1StringView category(context.category ? context.category : "");
  if (category == QLatin1StringView("qml") || category == QLatin1StringView("js")) return true;
  static const QRegularExpression pattern(QStringLiteral(
      R"(\.qml:\d+|\bTypeError\b|\bReferenceError\b|Binding loop detected|Detected recursive rearrange|\bDelegateModel::)"));
  return type != QtDebugMsg && pattern.match(message).hasMatch();
}

class QmlWarnings : public ::testing::EmptyTestEventListener {
 public:
  // Installs the message handler and the listener that checks each test; call after
  // InitGoogleTest. The listener belongs to gtest, which outlives every test.
  static QmlWarnings& watch() {
    auto* self = new QmlWarnings;
    instance() = self;
    self->previous_ = qInstallMessageHandler(&QmlWarnings::handle);
    ::testing::UnitTest::GetInstance()->listeners().Append(self);
    return *self;
  }

  // `status` of RUN_ALL_TESTS, or a failure when a warning came outside every test.
  int finish(int status) {
    outside_ << take();
    if (outside_.isEmpty()) return status;
    std::fprintf(stderr, "QML warnings outside any test:\n  %s\n", qPrintable(outside_.join(QStringLiteral("\n  "))));
    return status ? status : 1;
  }

  void OnTestStart(const ::testing::TestInfo&) override { outside_ << take(); }
  void OnTestEnd(const ::testing::TestInfo&) override {
    const QStringList seen = take();
    if (!seen.isEmpty()) ADD_FAILURE() << "QML warnings:\n  " << seen.join(QStringLiteral("\n  ")).toStdString();
  }

 private:
  static QmlWarnings*& instance() {
    static QmlWarnings* self = nullptr;
    return self;
  }

  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    QmlWarnings* self = instance();
    if (is_qml_warning(type, context, message)) {
      const QMutexLocker lock(&self->mutex_);
      self->seen_ << message;
    }
    if (self->previous_) self->previous_(type, context, message);
  }

  QStringList take() {
    const QMutexLocker lock(&mutex_);
    return std::exchange(seen_, {});
  }

  QtMessageHandler previous_ = nullptr;
  QMutex mutex_;
  QStringList seen_;
  QStringList outside_;
};

}  // namespace qc::test
