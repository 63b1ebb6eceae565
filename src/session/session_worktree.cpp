// A thread's worktree before its first turn: the send path hands the message to git's worktree
// flow, which makes (or brings back) the worktree and then writes the turn through this host.

#include "session/session.h"

namespace qc {

class SessionWorktreeHost : public git::WorktreeSessionHost {
 public:
  explicit SessionWorktreeHost(Session& s) : s_(s) {}

  std::filesystem::path project() const override { return s_.project; }
  std::filesystem::path cwd() const override { return s_.cwd; }
  void set_cwd(const std::filesystem::path& cwd) override { s_.cwd = cwd.string(); }
  std::optional<Worktree> worktree() const override { return s_.worktree; }
  void set_worktree(const std::optional<Worktree>& worktree) override { s_.worktree = worktree; }
  void begin_turn() override {
    s_.status = SessionStatus::Working;
    s_.preparing = true;
    s_.begin_turn_clock();
  }
  void go_idle() override {
    s_.status = SessionStatus::Idle;
    s_.turn_started.reset();
  }
  void start_agent() override { s_.start_agent(std::nullopt); }
  void drop_agent() override { s_.stop_agent_for_worktree(); }
  void start_turn_snapshot() override {}  // turn snapshots start with the turn writer's turn
  void write_turn(const git::HeldMessage& message) override {
    auto attachments = std::any_cast<std::vector<std::filesystem::path>>(message.attachments);
    s_.write_turn(message.text, std::move(attachments), true);
  }
  void add_error_notice(const std::string& text) override { s_.push_notice(text, true); }
  std::optional<git::BranchNamingSettings> branch_naming() const override {
    if (!s_.services_->branch_naming) return std::nullopt;
    return s_.services_->branch_naming(s_.project);
  }
  void notify() override {
    s_.preparing = s_.worktree_flow_ && s_.worktree_flow_->preparing();
    s_.notify();
  }

 private:
  Session& s_;
};

bool Session::hold_for_worktree(const std::string& text, const std::vector<std::filesystem::path>& attachments) {
  if (!worktree_plan && !worktree && !worktree_flow_) return false;
  if (!services_->jobs) return false;  // nothing can run git off this thread: work in place
  if (!worktree_flow_) {
    worktree_host_ = std::make_unique<SessionWorktreeHost>(*this);
    worktree_flow_ = std::make_unique<git::WorktreeFlow>(*worktree_host_, *services_->jobs, services_->branch_model,
                                                         services_->worktrees_dir);
  }
  return worktree_flow_->on_send(worktree_plan, git::HeldMessage{text, attachments});
}

const git::WorktreeSetup* Session::worktree_setup() const {
  if (!worktree_flow_ || !worktree_flow_->setup()) return nullptr;
  return &*worktree_flow_->setup();
}

bool Session::set_setup_choice(git::SetupChoice choice) { return worktree_flow_ && worktree_flow_->set_choice(choice); }

}  // namespace qc
