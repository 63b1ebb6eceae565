#include "workspace/tool_router.h"

#include "agents/jcode/jcode_requests.h"
#include "session/session.h"
#include "workspace/workspace.h"

namespace qc {

ToolRouter::ToolRouter(Workspace& workspace, const mcp::ToolRegistry& tools, QObject* parent)
    : QObject(parent), workspace_(&workspace), tools_(tools) {
  connect(&workspace, &Workspace::appToolCalled, this, [this](Session* thread, const AppToolCall& call) {
    route(thread->id, call.name, call.input, session_reply(*thread, call.call_id));
  });
}

void ToolRouter::route(const std::string& thread, const std::string& tool, json::Value arguments,
                       mcp::RouterReply reply) {
  Session* caller = workspace_ ? workspace_->find_thread(thread) : nullptr;
  if (!caller || caller->is_mirror()) {
    reply.send(Failure("The thread calling this is gone from Quorline Rido."));
    return;
  }
  const mcp::Tool* found = tools_.find(tool);
  if (!found || !found->handler) {
    reply.send(mcp::unavailable_tool(tool));
    return;
  }
  found->handler(mcp::ToolCall{thread, tool, std::move(arguments), std::move(reply)});
}

mcp::RouterReply session_reply(Session& session, std::string call_id) {
  return mcp::RouterReply([session = QPointer<Session>(&session), call_id = std::move(call_id)](mcp::ToolAnswer answer) {
    // The session may be gone meanwhile; its agent then has nobody to answer.
    if (!session) return;
    if (answer)
      session->answer_jcode_tool_call(call_id, jcode::ToolOutcome::success(std::move(*answer)));
    else
      session->answer_jcode_tool_call(call_id, jcode::ToolOutcome::failure(answer.error().text()));
  });
}

}  // namespace qc
