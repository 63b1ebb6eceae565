// Start-up: delegated child threads linked to their parents again.
#include "mcp/tool_catalogue.h"
#include "workspace/delegated_children.h"
#include "workspace/delegation_links.h"
#include "workspace/workspace.h"

namespace qc {

void Workspace::relink_delegations() {
  struct Note {
    Session* parent;
    std::size_t item;
    std::string child;
  };
  std::vector<Note> notes;
  for (Session* parent : threads()) {
    for (std::size_t i = 0; i < parent->items.size(); ++i) {
      const auto* tool = parent->items[i].as<item::Tool>();
      if (!tool || !tool->result || mcp::delegation_tool_by_name(tool->name) != "delegate_task") continue;
      if (auto child = child_thread_id_in_result(*tool->result)) notes.push_back({parent, i, std::move(*child)});
    }
  }
  for (const auto& note : notes) {
    Session* child = find_thread(note.child);
    if (!child || child == note.parent || child->delegation) continue;
    child->delegation = Delegation{note.parent->id, true, false};
    std::optional<int> code;
    if (services_.status_code) code = services_.status_code(*child);
    SubagentMember member = describe_child(*child, code);
    auto* tool = note.parent->items[note.item].as<item::Tool>();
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
