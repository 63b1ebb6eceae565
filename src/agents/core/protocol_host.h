#pragma once
// What an agent's protocol may see and change of its thread. The thread's session implements it;
// every change lands in the update under way, which ends after the batch of events.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agents/core/message_sink.h"
#include "core/permission_mode.h"
#include "core/reasoning_choice.h"
#include "core/reasoning_level.h"
#include "json/json.h"
#include "timeline/background_tasks.h"
#include "timeline/session_status.h"
#include "timeline/timeline_helpers.h"

namespace qc::agents {

class ProtocolHost {
 public:
  virtual ~ProtocolHost() = default;

  // The agent's standard input; none while no program runs (what would go to it is dropped).
  virtual MessageSink* agent() = 0;

  // --- what the thread chose
  virtual const std::optional<std::string>& model() const = 0;
  virtual const ReasoningChoice& reasoning() const = 0;
  virtual bool fast_mode() const = 0;
  virtual const std::string& working_folder() const = 0;

  // --- the transcript; an item changed in place is touched
  virtual Items& items() = 0;
  virtual void touch(std::size_t index) = 0;
  virtual void push_notice(std::string text, bool error) = 0;
  virtual std::size_t push_tool_item(std::string id, std::string name, json::Value input) = 0;
  virtual std::size_t push_assistant_item(std::string text) = 0;
  // The text grows; the streaming setting decides how much of it is shown.
  virtual void append_assistant_delta(std::size_t index, std::string_view delta) = 0;
  // The item's text is complete: all of it is shown (unless the setting waits for the turn).
  virtual void reveal_item_text(std::size_t index) = 0;
  // The agent asks before the tool call `tool_id` runs: the request goes on the call's item, or
  // on an item of its own when the call is not known.
  virtual void request_permission(const std::string& tool_id, std::string tool_name, PermissionRequest request,
                                  std::optional<QuestionSet> questions) = 0;
  // A question card the agent waits on.
  virtual void ask_question(item::Question question) = 0;
  // The agent calls one of the app's tools; the call is handed on after the update.
  virtual void call_app_tool(std::string call_id, std::string name, json::Value input) = 0;

  // --- the turn
  virtual SessionStatus status() const = 0;
  virtual void set_status(SessionStatus status) = 0;
  // The thread changed now (its "updated" time).
  virtual void mark_updated() = 0;
  // The turn's clock starts again, and its cost from 0.
  virtual void begin_turn_clock() = 0;
  // The turn's clock starts unless it runs already.
  virtual void keep_turn_clock() = 0;
  virtual void stop_turn_clock() = 0;
  virtual std::uint64_t turn_duration_ms() const = 0;
  // The agent works on a turn (one it may have begun on its own).
  virtual void mark_turn_running() = 0;
  // The turn's end on the transcript: all text shown, the clock stopped, its changes collected.
  virtual void finish_turn(std::uint64_t duration_ms, std::optional<double> cost) = 0;
  virtual void send_next_queued() = 0;
  // The user asked to stop the turn; a turn's end clears it.
  virtual bool interrupt_requested() const = 0;
  virtual void clear_interrupt_request() = 0;
  virtual void set_thinking(bool thinking) = 0;

  // --- what the agent reports of the thread
  virtual void set_resume_id(std::optional<std::string_view> id) = 0;
  virtual const std::optional<std::string>& active_model() const = 0;
  virtual void set_active_model(std::string model) = 0;
  // The model becomes the thread's choice when it has none.
  virtual void adopt_model(const std::string& model) = 0;
  virtual void set_permission_mode(PermissionMode mode) = 0;
  virtual void set_reasoning(ReasoningChoice choice) = 0;
  virtual void set_thinking_levels(std::vector<ReasoningLevel> levels) = 0;
  virtual void set_context_tokens(std::uint64_t tokens) = 0;
  virtual void set_context_window(std::uint64_t tokens) = 0;
  virtual void set_output_rate(double tokens_per_second) = 0;
  // To the thread's total cost.
  virtual void add_cost(double cost) = 0;
  // To the running turn's cost and the thread's total.
  virtual void add_turn_cost(double cost) = 0;
  // The running turn's cost (none when nothing was spent); it starts from 0 again.
  virtual std::optional<double> take_turn_cost() = 0;
  // When the account's usage limit lifts (milliseconds since the epoch); none while not limited.
  virtual void set_limit_resets(std::optional<std::uint64_t> at) = 0;
  // A turn ended under a usage limit: the thread is resumed or snoozed as the settings say.
  virtual void follow_usage_limit() = 0;
  virtual std::vector<BackgroundTask>& background_tasks() = 0;
  // The agent's answer to its start-up request (models, commands, account), for the catalog.
  virtual void take_initialize_reply(const json::Value& reply) = 0;

  // --- what the app offers the agent
  // The app's tools for the thread's tool groups; none when the app offers none.
  virtual std::optional<json::Value> app_tools() = 0;
  // The prompt sections that describe those tools; empty when none go.
  virtual std::string prompt_sections() = 0;
  // Follows the transcript's swarms while one runs (AgentProtocol::ask_swarm_progress).
  virtual void ensure_swarm_poller() = 0;
};

}  // namespace qc::agents
