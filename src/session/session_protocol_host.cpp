// The thread as its agent's protocol sees it: the protocol reads the agent's output into the
// session and asks for the thread's choices only through this host.

#include "agents/launch/agent_backends.h"
#include "records/record_time.h"
#include "session/session.h"

namespace qc {

class SessionProtocolHost : public agents::ProtocolHost {
 public:
  explicit SessionProtocolHost(Session& s) : s_(s) {}

  MessageSink* agent() override { return s_.agent_.get(); }

  const std::optional<std::string>& model() const override { return s_.model; }
  const ReasoningChoice& reasoning() const override { return s_.reasoning; }
  bool fast_mode() const override { return s_.fast_mode; }
  const std::string& working_folder() const override { return s_.cwd; }

  Items& items() override { return s_.items; }
  void touch(std::size_t index) override { s_.touch(index); }
  void push_notice(std::string text, bool error) override { s_.push_notice(std::move(text), error); }
  std::size_t push_tool_item(std::string id, std::string name, json::Value input) override {
    return s_.push_tool_item(std::move(id), std::move(name), std::move(input));
  }
  std::size_t push_assistant_item(std::string text) override { return s_.push_assistant_item(std::move(text)); }
  void append_assistant_delta(std::size_t index, std::string_view delta) override {
    s_.append_assistant_delta(index, delta);
  }
  void reveal_item_text(std::size_t index) override { s_.reveal_item_text(index); }

  void request_permission(const std::string& tool_id, std::string tool_name, PermissionRequest request,
                          std::optional<QuestionSet> questions) override {
    if (auto i = find_tool_item_by_id(s_.items, tool_id)) {
      auto& tool = *s_.items[*i].as<item::Tool>();
      tool.input = request.input;
      tool.permission = std::move(request);
      tool.questions = std::move(questions);
      s_.touch(*i);
      return;
    }
    json::Value input = request.input;
    const std::size_t i = s_.push_tool_item(tool_id, std::move(tool_name), std::move(input));
    auto& tool = *s_.items[i].as<item::Tool>();
    tool.permission = std::move(request);
    tool.opened_by_request = true;
    tool.questions = std::move(questions);
  }

  void ask_question(item::Question question) override { s_.items.push_back({std::move(question)}); }

  void call_app_tool(std::string call_id, std::string name, json::Value input) override {
    s_.app_tool_calls_.push_back({std::move(call_id), std::move(name), std::move(input)});
  }

  SessionStatus status() const override { return s_.status; }
  void set_status(SessionStatus status) override { s_.status = status; }
  void mark_updated() override { s_.updated = now_millis(); }
  void begin_turn_clock() override { s_.begin_turn_clock(); }
  void keep_turn_clock() override {
    if (!s_.turn_started) s_.turn_started = Session::Clock::now();
  }
  void stop_turn_clock() override { s_.turn_started.reset(); }
  std::uint64_t turn_duration_ms() const override { return s_.turn_duration_ms(); }
  void mark_turn_running() override { s_.mark_turn_running(); }
  void finish_turn(std::uint64_t duration_ms, std::optional<double> cost) override {
    s_.finish_turn(duration_ms, cost);
  }
  void send_next_queued() override { s_.send_next_queued(); }
  bool interrupt_requested() const override { return s_.interrupt_requested; }
  void clear_interrupt_request() override { s_.interrupt_requested = false; }
  void set_thinking(bool thinking) override { s_.thinking = thinking; }

  void set_resume_id(std::optional<std::string_view> id) override {
    if (!id)
      s_.resume_id.reset();
    else if (s_.resume_id != *id)
      s_.resume_id = std::string(*id);
  }
  const std::optional<std::string>& active_model() const override { return s_.active_model; }
  void set_active_model(std::string model) override { s_.active_model = std::move(model); }
  void adopt_model(const std::string& model) override {
    if (!s_.model) s_.model = model;
  }
  void set_permission_mode(PermissionMode mode) override { s_.permission_mode = mode; }
  void set_reasoning(ReasoningChoice choice) override { s_.reasoning = choice; }
  void set_thinking_levels(std::vector<ReasoningLevel> levels) override { s_.thinking_levels = std::move(levels); }
  void set_context_tokens(std::uint64_t tokens) override { s_.context_tokens = tokens; }
  void set_context_window(std::uint64_t tokens) override { s_.context_window = tokens; }
  void set_output_rate(double tokens_per_second) override { s_.output_rate = tokens_per_second; }
  void add_cost(double cost) override { s_.total_cost += cost; }
  void add_turn_cost(double cost) override {
    s_.turn_cost += cost;
    s_.total_cost += cost;
  }
  std::optional<double> take_turn_cost() override {
    const std::optional<double> cost = s_.turn_cost > 0 ? std::optional<double>(s_.turn_cost) : std::nullopt;
    s_.turn_cost = 0;
    return cost;
  }
  void set_limit_resets(std::optional<std::uint64_t> at) override { s_.limit_resets = at; }
  void follow_usage_limit() override {
    const auto& resets = s_.limit_resets;
    if (!resets || *resets <= now_millis() || !s_.services_->limited_thread_handling) return;
    const auto handling = s_.services_->limited_thread_handling();
    if (handling.auto_resume_limited) s_.resume_at = *resets + 60'000;
    if (handling.snooze_limited) s_.snoozed_until = resets;
  }
  std::vector<BackgroundTask>& background_tasks() override { return s_.background_tasks; }
  void take_initialize_reply(const json::Value& reply) override {
    if (s_.services_->claude_initialize_reply) s_.services_->claude_initialize_reply(s_.instance, reply);
  }

  std::optional<json::Value> app_tools() override {
    if (!s_.services_->jcode_tool_config) return std::nullopt;
    return s_.services_->jcode_tool_config(tool_groups());
  }
  std::string prompt_sections() override {
    if (!s_.services_->prompt_sections) return {};
    return s_.services_->prompt_sections(tool_groups());
  }
  void ensure_swarm_poller() override { s_.ensure_swarm_poller(); }

 private:
  // Asked now, as the launch asks them: a delegated child, say, is offered no delegation.
  std::vector<std::string> tool_groups() const {
    return agents::launch_tool_groups(s_.services_->launch_contributions, s_.launch_facts());
  }

  Session& s_;
};

void Session::make_protocol() {
  protocol_host_ = std::make_unique<SessionProtocolHost>(*this);
  protocol_ = agents::backend(provider).make_protocol(*protocol_host_);
}

}  // namespace qc
