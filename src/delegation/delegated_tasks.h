#pragma once
// The tasks a thread delegates to child threads: making a child for a delegate_task call, asking
// after it and cancelling it, the calls that wait for a child, and a child's report to its parent
// (its member on the parent's card, and its result once it is done). Runs on the UI thread over
// the workspace the calls and the thread hooks name.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"
#include "delegation/delegation_rules.h"
#include "json/json.h"
#include "mcp/router_reply.h"
#include "records/subagent_progress.h"
#include "store/settings_lists.h"

namespace qc {

class Session;
class Workspace;

struct DelegationServices {
  // The configured provider instances; the settings store's when absent.
  std::function<std::vector<ProviderInstance>()> provider_instances;
  // Those the catalog offers the orchestrator; none when absent.
  std::function<std::vector<CapabilityInstance>()> usable_instances;
};

class DelegatedTasks : public QObject {
 public:
  explicit DelegatedTasks(DelegationServices services, QObject* parent = nullptr);
  ~DelegatedTasks() override;

  // The tools, each answering once through `reply`, for a caller that may delegate.
  void delegate_task(Workspace& workspace, Session& caller, const json::Value& arguments, mcp::RouterReply reply);
  void task_status(Workspace& workspace, Session& caller, const json::Value& arguments, mcp::RouterReply reply);
  void task_cancel(Workspace& workspace, Session& caller, const json::Value& arguments, mcp::RouterReply reply);
  void orchestrator_capabilities(Session& caller, mcp::RouterReply reply);

  // The thread hooks: a child reports to its parent, a parent's card takes members that were
  // waiting for its record of the call, and a child that leaves leaves its last record to the
  // calls that wait for it.
  void thread_changed(Workspace& workspace, Session& thread);
  void thread_removed(Workspace& workspace, Session& thread);

  // Calls that wait for their child.
  std::size_t wait_count() const { return waits_.size(); }

 private:
  // A waiting delegate_task call; the child may be deleted meanwhile, then its last record answers.
  struct Wait {
    std::string child_thread;
    QPointer<Session> child;
    QPointer<Workspace> workspace;
    mcp::RouterReply reply;
    std::uint64_t id = 0;
    std::unique_ptr<QTimer> timer;
    std::optional<json::Value> last_record;
  };
  struct PendingMember {
    json::Value arguments;
    SubagentMember member;
  };

  // Makes the child thread of a delegate_task call and starts its first turn.
  Result<Session*> make_child(Workspace& workspace, Session& caller, const json::Value& arguments);
  // The caller's child named by "taskId".
  Result<Session*> find_child(Workspace& workspace, const Session& caller, const json::Value& arguments) const;
  // Holds the reply until the child's turn ends or the wait's time is up.
  void wait_for(Workspace& workspace, Session& caller, Session& child, const json::Value& arguments,
                mcp::RouterReply reply);
  void expire(std::uint64_t id);
  void report(Workspace& workspace, Session& child);
  bool update_member(Workspace& workspace, Session& parent, const Session& child, int code);
  std::size_t answer_waits(Workspace& workspace, const Session& child);
  void keep_wait_records(Workspace& workspace, const Session& child);
  void attach_pending_members(Session& parent);

  DelegationServices services_;
  std::vector<Wait> waits_;
  std::uint64_t last_wait_id_ = 0;
  std::map<std::string, std::vector<PendingMember>> unattached_;  // by parent id
};

}  // namespace qc
