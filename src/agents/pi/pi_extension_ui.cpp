// The UI requests of Pi's extensions: question cards, notices and the text inputs this app
// turns down, and the user's answers to the cards.

#include "agents/core/json_access.h"
#include "agents/pi/pi_protocol.h"
#include "agents/pi/pi_requests.h"

namespace qc::pi {

using namespace agent_json;

void PiProtocol::apply_ui_request(const json::Value& request) {
  const std::string request_id = text_of(request, "id");
  const std::string method = text_of(request, "method");
  const auto& title = member(request, "title");
  if (method == "select") {
    item::Question q;
    q.title = title.is_string() ? title.get<std::string>() : "Choose";
    const auto& options = member(request, "options");
    if (options.is_array())
      for (const auto& o : options)
        if (o.is_string()) q.options.push_back(o.get<std::string>());
    q.request_id = request_id;
    host_.ask_question(std::move(q));
  } else if (method == "confirm") {
    item::Question q;
    q.title = title.is_string() ? title.get<std::string>() : "Confirm";
    const auto& message = member(request, "message");
    if (message.is_string()) q.message = message.get<std::string>();
    q.options = {"Yes", "No"};
    q.confirm = true;
    q.request_id = request_id;
    host_.ask_question(std::move(q));
  } else if (method == "input" || method == "editor") {
    if (auto* agent = host_.agent()) send_json_line(*agent, ui_cancelled(request_id));
    host_.push_notice(
        "A Pi extension asked for text (" + text_of(request, "title") + "); that isn't supported here yet.", false);
  } else if (method == "notify") {
    const auto& message = member(request, "message");
    if (message.is_string()) host_.push_notice(message.get<std::string>(), is_text(request, "notifyType", "error"));
  }
  host_.mark_updated();
}

void PiProtocol::answer_question(const item::Question& question, std::size_t option) {
  auto* agent = host_.agent();
  if (!agent) return;
  send_json_line(*agent, question.confirm ? ui_confirmed(question.request_id, option == 0)
                                          : ui_value(question.request_id, question.options[option]));
}

}  // namespace qc::pi
