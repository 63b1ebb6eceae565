// Start-up: delegated child threads linked to their parents again.
#include <unordered_map>

#include "workspace/delegated_children.h"
#include "workspace/workspace.h"

namespace qc {

void Workspace::relink_delegations(std::vector<DelegationNote> notes) {
  if (notes.empty()) return;
  std::unordered_map<std::string_view, Session*> by_id;
  for (Session* s : threads()) by_id.emplace(s->id, s);
  for (const auto& note : notes) {
    const auto found = by_id.find(note.child);
    Session* child = found == by_id.end() ? nullptr : found->second;
    // Only a child saved before children kept their parent is linked here, so the threads
    // left on disk are read only then.
    if (!child || child == note.parent || child->delegation) continue;
    if (!note.parent->ensure_items() || !child->ensure_items()) continue;
    auto* tool = note.item < note.parent->items.size() ? note.parent->items[note.item].as<item::Tool>() : nullptr;
    if (!tool || !child || child == note.parent || child->delegation) continue;
    child->delegation = Delegation{note.parent->id, true, false};
    std::optional<int> code;
    if (services_.status_code) code = services_.status_code(*child);
    SubagentMember member = describe_child(*child, code);
    if (!tool->subagent) tool->subagent = SubagentProgress{};
    auto& members = tool->subagent->members;
    if (std::none_of(members.begin(), members.end(), [&](const auto& m) { return m.id == member.id; }))
      members.push_back(std::move(member));
    note.parent->touch(note.item);
    mark_dirty(child);
    mark_dirty(note.parent);
  }
}

}  // namespace qc
