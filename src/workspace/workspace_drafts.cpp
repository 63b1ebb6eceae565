// A draft going on as a new thread: an empty thread continuing in another project with its model
// choice, or a thread going on with another agent.
#include "timeline/timeline_helpers.h"
#include "workspace/workspace.h"
#include "workspace/workspace_paths.h"

namespace qc {

Session* Workspace::continue_draft_in(std::size_t project, CarriedDraft draft) {
  Session* from = active_;
  if (!from || from->is_mirror() || from->has_first_message()) return nullptr;
  if (project >= projects_.size()) return nullptr;
  if (project_of(from) == project && same_path(from->project, projects_[project].path)) return from;
  ThreadSetup choice;
  choice.instance = from->instance;
  choice.provider = from->provider;
  choice.model = from->model;
  choice.reasoning = from->reasoning;
  choice.fast_mode = from->fast_mode;
  choice.permission_mode = from->permission_mode;
  return start_with_draft(project, std::move(choice), std::move(draft));
}

Session* Workspace::start_with_draft(std::size_t project, ThreadSetup choice, CarriedDraft draft) {
  if (project >= projects_.size()) return nullptr;
  Session* from = active_;
  // Copied before the old thread goes.
  const bool from_empty = from && !from->is_mirror() && !from->has_first_message();
  // The choice names everything a draft's default setup would: it is the setup.
  auto thread = make_thread(project, std::move(choice));
  if (!thread) return nullptr;
  Session* made = add_thread(project, std::move(thread));
  if (!draft.text.empty() || !draft.attachments.empty()) carried_drafts_[made->id] = std::move(draft);
  focus_thread(project, made);
  // An empty thread gives way; one with a conversation stays.
  if (from_empty && from != made && books_.count(from)) discard_thread(from);
  return made;
}

std::optional<CarriedDraft> Workspace::take_carried_draft(const std::string& thread_id) {
  auto it = carried_drafts_.find(thread_id);
  if (it == carried_drafts_.end()) return std::nullopt;
  CarriedDraft out = std::move(it->second);
  carried_drafts_.erase(it);
  return out;
}

}  // namespace qc
