#pragma once
// What a thread's change tells the user: unread marking and the "Finished", "Failed" and
// "Waiting for you" notices by window focus, the active thread and the notification settings;
// the desktop notice and sound command lines; and the report of a delegated child to its parent.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/settings_store.h"
#include "timeline/timeline_helpers.h"

namespace qc {

class Session;

// What the listener saw of a thread last time: whether its agent was working and whether it
// waited for the user.
struct NoticeFlags {
  bool working = false;
  bool attention = false;
  bool operator==(const NoticeFlags&) const = default;
};

struct NoticeInput {
  std::optional<NoticeFlags> previous;  // none before the thread's first event
  NoticeFlags now;
  bool settled = false;
  bool exited = false;           // the agent program has exited
  const Items* items = nullptr;  // null counts as none
  bool active_thread = false;    // the thread is the one the window shows
  bool settings_open = false;
  bool window_active = false;
  settings_store::NotificationSettings settings{};
};

struct NoticeDecision {
  bool mark_unread = false;
  std::optional<std::string_view> word;  // "Finished", "Failed", "Waiting for you"
  bool toast = false;                    // in the window, titled by the thread
  bool toast_error = false;              // the error kind ("Failed"), else information
  bool desktop = false;                  // notify-send
  bool sound = false;
  bool operator==(const NoticeDecision&) const = default;
};

// The exited agent, or an error notice newer than the last user message.
bool turn_failed(bool exited, const Items& items);
NoticeDecision decide_turn_notice(const NoticeInput& input);

// Starts a program without waiting, its standard streams connected to nothing.
class ProgramRunner {
 public:
  virtual ~ProgramRunner() = default;
  virtual void run_detached(const std::filesystem::path& program, const std::vector<std::string>& args) = 0;
};
// Through the process module, in this process's environment; a failure to start is ignored.
ProgramRunner& detached_runner();

// How the desktop side finds its programs and files (tests replace them).
struct NoticeTools {
  std::function<std::optional<std::filesystem::path>(const std::vector<std::string>&)> find_program;
  std::function<bool(const std::filesystem::path&)> file_exists;
  ProgramRunner* runner = nullptr;
  static NoticeTools system();
};

inline constexpr std::string_view kCompletionSound = "/usr/share/sounds/freedesktop/stereo/complete.oga";

// notify-send --app-name=Quorline Rido -- <title> <word>; nothing without notify-send.
void send_desktop_notice(const NoticeTools& tools, std::string_view title, std::string_view word);
// canberra-gtk-play, else pw-play or paplay with the freedesktop completion sound when it exists.
void play_completion_sound(const NoticeTools& tools);

// The first non-blank line of the newest non-blank assistant text, cut to 200 characters.
std::optional<std::string> delegation_summary_line(const Items& items);
// The message a parent gets when nobody waits for its child's result.
std::string delegated_result_message(std::string_view child_id, std::string_view child_title, int status_code,
                                     const std::optional<std::string>& summary);

// Hands the message to the parent: a new turn when it is idle, else a queued message that its
// next turn end sends, so a result that arrives while the parent works is never lost.
void deliver_delegated_result(Session& parent, std::string message);

}  // namespace qc
