#pragma once

class QObject;
class QQmlEngine;

namespace qc {

// The threshold of calls after which the script engine compiles a function to machine code,
// unless the user set QV4_JIT_CALL_THRESHOLD.
inline constexpr const char* kJitCallThreshold = "100";

// The program's QML engine. Its script engine compiles a function to machine code only once it
// is called often (`kJitCallThreshold`), not at its third call: at start the first rows' bindings
// are each called a handful of times, and each compile cost its own page protection change. The
// environment is as it was once the engine is made, so no child process inherits the setting.
QQmlEngine* make_script_engine(QObject* parent);

}  // namespace qc
