// The program's QML engine leaves the environment as it found it: an agent, a shell or a program
// run from the terminal inherits no script-engine setting, and a setting of the user's stays.
#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QtGlobal>
#include <memory>
#include <optional>

#include "main/script_engine.h"

namespace qc {
namespace {

TEST(ScriptEngine, TheEnvironmentIsAsItWasOnceTheEngineIsMade) {
  struct Case {
    const char* name;
    std::optional<QByteArray> users;
  };
  const Case cases[] = {{"unset", std::nullopt}, {"the user's threshold", "7"}, {"set but empty", ""}};
  const char* name = "QV4_JIT_CALL_THRESHOLD";
  const std::optional<QByteArray> outside =
      qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.users) {
      qputenv(name, *c.users);
    } else {
      qunsetenv(name);
    }
    std::unique_ptr<QQmlEngine> engine(make_script_engine(nullptr));
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(qEnvironmentVariableIsSet(name), c.users.has_value());
    if (c.users) {
      EXPECT_EQ(qgetenv(name), *c.users);
    }
  }
  if (outside) {
    qputenv(name, *outside);
  } else {
    qunsetenv(name);
  }
}

}  // namespace
}  // namespace qc
