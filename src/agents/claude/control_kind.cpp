#include "agents/claude/control_kind.h"

namespace qc::claude {

std::string_view label(ControlKind kind) {
  switch (kind) {
    case ControlKind::Initialize: return "start Claude Rido";
    case ControlKind::SetModel: return "switch model";
    case ControlKind::SetPermissionMode: return "change permission mode";
    case ControlKind::ApplyFlagSettings: return "change reasoning or fast mode";
    case ControlKind::Interrupt: return "interrupt";
    case ControlKind::BackgroundTasks: return "move the command to the background";
    case ControlKind::StopTask: return "stop the background task";
  }
  return "";
}

std::string control_failure_text(ControlKind kind, std::string_view error) {
  std::string text = "Failed to ";
  text += label(kind);
  text += ": ";
  text += error;
  return text;
}

}  // namespace qc::claude
