#pragma once
// A model of another provider instance (another agent, or another account of the same one) chosen
// in the model picker: the thread goes on as a new thread on that instance, in the same project,
// and the draft moves into it.

#include <optional>
#include <span>
#include <string_view>

#include "catalog/catalog_entry.h"
#include "catalog/model_choice.h"

namespace qc {
class Session;
}

namespace qc::chat {

class ChatView;

// The thread's choice moved to the chosen model: its instance, kind and id; the reasoning level
// kept when the model offers it (else the default), the fast-mode choice kept.
catalog::ModelChoice switch_provider_choice(const std::optional<catalog::ModelChoice>& thread,
                                            const catalog::ModelEntry& chosen,
                                            std::span<const catalog::CatalogEntry> entries);

// The workspace's answer to the view's `switchProvider`: the new thread, made active, or none when
// the model is not in the catalog or the view's thread is not the active one here.
Session* switch_provider(ChatView& view, std::string_view instance, std::string_view model);

}  // namespace qc::chat
