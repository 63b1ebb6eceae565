#pragma once
// The app's own tools as the agents call them: the router finds the calling thread, asks the
// registry for the tool (bare or behind either prefix) and hands the call to the handler its
// module registered with it. MCP calls come from the server's channel; a jcode agent's calls come
// from its thread (`Workspace::appToolCalled`).

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <string>

#include "json/json.h"
#include "mcp/tool_registry.h"

namespace qc {

class Session;
class Workspace;

class ToolRouter : public QObject {
 public:
  // Routes the workspace's jcode calls from now on; `tools` must outlive the router.
  ToolRouter(Workspace& workspace, const mcp::ToolRegistry& tools, QObject* parent = nullptr);

  // Answers the call once through `reply`, now or later (a delegate_task that waits).
  void route(const std::string& thread, const std::string& tool, json::Value arguments, mcp::RouterReply reply);

 private:
  QPointer<Workspace> workspace_;
  const mcp::ToolRegistry& tools_;
};

// The way back to the session whose agent made call `call_id` in its own protocol; nothing is
// answered once the session is gone.
mcp::RouterReply session_reply(Session& session, std::string call_id);

}  // namespace qc
