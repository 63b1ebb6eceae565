#include "workspace/turn_notices.h"

#include <sys/stat.h>

#include "process/child_process.h"
#include "session/session.h"
#include "text/text_cut.h"
#include "workspace/workspace_paths.h"

namespace qc {

bool turn_failed(bool exited, const Items& items) {
  if (exited) return true;
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (it->is<item::User>()) return false;
    if (const auto* n = it->as<item::Notice>(); n && n->error) return true;
  }
  return false;
}

NoticeDecision decide_turn_notice(const NoticeInput& in) {
  NoticeDecision d;
  if (in.settled) return d;
  const bool stopped = in.previous && in.previous->working && !in.now.working;
  const bool looking = in.active_thread && !in.settings_open && in.window_active;
  d.mark_unread = stopped && !looking;
  if (in.now.attention && (!in.previous || !in.previous->attention)) {
    d.word = "Waiting for you";
  } else if (stopped) {
    static const Items none;
    d.word = turn_failed(in.exited, in.items ? *in.items : none) ? "Failed" : "Finished";
  }
  if (!d.word) return d;
  if (in.window_active) {
    d.toast = in.settings.in_app_notifications && (!in.active_thread || in.settings_open);
    d.toast_error = d.toast && *d.word == "Failed";
  } else {
    d.desktop = in.settings.notify;
    d.sound = in.settings.notify_sound;
  }
  return d;
}

namespace {

class DetachedRunner final : public ProgramRunner {
 public:
  void run_detached(const std::filesystem::path& program, const std::vector<std::string>& args) override {
    process::Command command{program.string(), args, process::Environment::current(), {}};
    process::SpawnOptions options;
    options.stdin_mode = options.stdout_mode = options.stderr_mode = process::Stdio::Null;
    options.thread_prefix = "notice";
    options.parent_death_signal = 0;
    options.end_group_with_leader = false;
    options.kill_on_drop = false;
    // The handle goes at once; its reaper thread reaps the program when it ends.
    (void)process::ChildProcess::spawn(command, options, {});
  }
};

}  // namespace

ProgramRunner& detached_runner() {
  static DetachedRunner runner;
  return runner;
}

NoticeTools NoticeTools::system() {
  NoticeTools t;
  t.find_program = [](const std::vector<std::string>& names) { return find_on_path(names); };
  t.file_exists = [](const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  };
  t.runner = &detached_runner();
  return t;
}

void send_desktop_notice(const NoticeTools& tools, std::string_view title, std::string_view word) {
  const auto program = tools.find_program({"notify-send"});
  if (!program || !tools.runner) return;
  // A title is the agent's or the user's text: after "--" it can never be read as an option.
  tools.runner->run_detached(*program, {"--app-name=Quorline Rido", "--", std::string(title), std::string(word)});
}

void play_completion_sound(const NoticeTools& tools) {
  if (!tools.runner) return;
  if (const auto canberra = tools.find_program({"canberra-gtk-play"})) {
    tools.runner->run_detached(*canberra, {"-i", "complete", "-d", "Quorline Rido"});
    return;
  }
  const auto player = tools.find_program({"pw-play", "paplay"});
  const std::filesystem::path sound(kCompletionSound);
  if (player && tools.file_exists(sound)) tools.runner->run_detached(*player, {sound.string()});
}

std::optional<std::string> delegation_summary_line(const Items& items) {
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const auto* a = it->as<item::Assistant>();
    if (!a || text::is_blank(a->text)) continue;
    return std::string(text::cut_chars(text::first_nonblank_line(a->text), 200));
  }
  return std::nullopt;
}

std::string delegated_result_message(std::string_view child_id, std::string_view child_title, int code,
                                     const std::optional<std::string>& summary) {
  std::string_view outcome = code == 2   ? "completed"
                             : code == 3 ? "failed"
                             : code == 4 ? "was stopped by the user"
                                         : "stopped";
  std::string out = "[Quorline Rido] Delegated task ";
  out += child_id;
  out += " (\"";
  out += child_title;
  out += "\") ";
  out += outcome;
  out += '.';
  if (summary) {
    out += " Its final answer:\n\n" + *summary;
  } else {
    out += " It gave no answer.";
  }
  return out;
}

void deliver_delegated_result(Session& parent, std::string message) { parent.submit(std::move(message), {}); }

}  // namespace qc
