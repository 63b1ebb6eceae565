#pragma once
// The composer's popovers; at most one is open per chat view, and the view keeps which.

namespace qc::chat {

enum class ComposerPopover : int { Model = 0, Traits, Access, Overflow, Environment, Workspace, Branch, Usage };
const char* popover_element_id(ComposerPopover p);

}  // namespace qc::chat
