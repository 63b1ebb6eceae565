#include "mcp/prompt_sections.h"

#include <string_view>

namespace qc::mcp {
namespace {

constexpr std::string_view kSubagents =
    "## Quorline Rido subagents\n"
    "\n"
    "Quorline Rido runs this conversation and offers app-owned subagents through its `delegate_task`, "
    "`task_status`, `task_cancel` and `orchestrator_capabilities` tools. Tool names may carry a prefix, such as "
    "`mcp__quorline-code__delegate_task`; they work the same.\n"
    "\n"
    "- `delegate_task` starts a child agent of this thread, working in the same folder. It sees only the task you "
    "give it, none of this conversation, so make the task self-contained: the goal, the files and facts that "
    "matter, and what to report back. The user watches it work in Quorline Rido's subagents panel.\n"
    "- The child runs this thread's agent and model unless `target` names others. `orchestrator_capabilities` "
    "lists every agent (provider instance) and model the app has, so a task can go to another agent entirely.\n"
    "- Use `delegate_task` for subagent work; other subagent tools may be switched off. For independent pieces of "
    "work, start several tasks so they run in parallel.\n"
    "- `mode` defaults to `async`: the call returns a `taskId` at once, and the child's result arrives in this "
    "thread as a message once it finishes. Carry on with other work, or end your turn instead of polling. Use "
    "`task_status` only when you need a result mid-turn. `mode: \"wait\"` blocks until the child is done or "
    "`timeoutMs` runs out; the child keeps working after a timeout.\n"
    "- `task_cancel` stops a task. For a further round of work, call `delegate_task` again with the full context: "
    "the brief, what came back and what's still open.";

constexpr std::string_view kDevices =
    "## Quorline Rido devices\n"
    "\n"
    "Quorline Rido also offers `device_*` tools for iOS Simulators and Android Emulators on this machine. For "
    "mobile verification, call `device_list`, then `device_open` so the user can watch the device in their Device "
    "panel; its result explains how to drive the device. Driving happens through the `agent-device` CLI, using the "
    "exact launcher path returned by `device_open`. Keep the host config and session flags returned by "
    "`device_open` on every command so concurrent devices stay independent: prefer `agent-device snapshot -i` refs "
    "over coordinates, and use `device_screenshot` when you need to see the screen. Prefer these tools and "
    "`agent-device` for opening and driving devices. Platform tools such as `xcrun simctl` and `adb` remain "
    "available for anything they do not cover, such as builds, logs, or port forwarding. If `device_list` reports "
    "a platform as unavailable, say so.";

}  // namespace

std::string orchestrator_prompt_sections(bool delegation, bool devices) {
  std::string text;
  if (delegation) text += kSubagents;
  if (devices) {
    if (!text.empty()) text += "\n\n";
    text += kDevices;
  }
  return text;
}

}  // namespace qc::mcp
