#include "main/script_engine.h"

#include <QQmlEngine>
#include <QtGlobal>

namespace qc {

QQmlEngine* make_script_engine(QObject* parent) {
  static constexpr char kName[] = "QV4_JIT_CALL_THRESHOLD";
  // The script engine reads the variable once, as it is made.
  const bool users = qEnvironmentVariableIsSet(kName);
  if (!users) qputenv(kName, kJitCallThreshold);
  auto* engine = new QQmlEngine(parent);
  if (!users) qunsetenv(kName);
  return engine;
}

}  // namespace qc
