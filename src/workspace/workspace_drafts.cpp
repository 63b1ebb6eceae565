// An empty thread continuing as a thread of another project, with its model choice and draft.
#include "session/timeline_helpers.h"
#include "workspace/workspace.h"
#include "workspace/workspace_paths.h"

namespace qc {

Session* Workspace::continue_draft_in(std::size_t project, CarriedDraft draft) {
  Session* from = active_;
  if (!from || from->is_mirror() || first_user_message_text(from->items)) return nullptr;
  if (project >= projects_.size() || projects_[project].environment) return nullptr;
  // Copied before the old thread goes.
  const std::string instance = from->instance;
  const Provider provider = from->provider;
  const std::optional<std::string> model = from->model;
  const ReasoningChoice reasoning = from->reasoning;
  const bool fast = from->fast_mode;
  const PermissionMode mode = from->permission_mode;
  if (project_of(from) == project && same_path(from->project, projects_[project].path)) return from;

  ThreadSetup setup = services_.draft_setup ? services_.draft_setup(projects_[project].path) : ThreadSetup{};
  setup.project = projects_[project].path;
  setup.instance = instance;
  setup.provider = provider;
  setup.model = model;
  setup.reasoning = reasoning;
  setup.fast_mode = fast;
  setup.permission_mode = mode;
  Session* made = add_thread(project, Session::create_local(std::move(setup), session_services()));
  if (!draft.text.empty() || !draft.attachments.empty()) carried_drafts[made->id] = std::move(draft);
  focus_thread(project, made);
  if (from != made && books_.count(from)) discard_thread(from);
  return made;
}

std::optional<CarriedDraft> Workspace::take_carried_draft(const std::string& thread_id) {
  auto it = carried_drafts.find(thread_id);
  if (it == carried_drafts.end()) return std::nullopt;
  CarriedDraft out = std::move(it->second);
  carried_drafts.erase(it);
  return out;
}

}  // namespace qc
