#include "ui/chat/view/switch_provider.h"

#include <QtCore/QPointer>

#include "catalog/catalog.h"
#include "session/session.h"
#include "ui/chat/view/chat_view.h"
#include "workspace/workspace.h"

namespace qc::chat {

namespace {

const catalog::ModelEntry* find_model(std::span<const catalog::CatalogEntry> entries, std::string_view instance,
                                      std::string_view id) {
  for (const auto& e : entries) {
    if (e.instance.id != instance) continue;
    if (e.default_model && e.default_model->id == id) return &*e.default_model;
    for (const auto& m : e.models)
      if (m.id == id) return &m;
  }
  return nullptr;
}

}  // namespace

catalog::ModelChoice switch_provider_choice(const std::optional<catalog::ModelChoice>& thread,
                                            const catalog::ModelEntry& chosen,
                                            std::span<const catalog::CatalogEntry> entries) {
  catalog::ModelChoice choice = catalog::model_choice_for(thread, chosen, entries);
  // Unlike a model change within the thread, the fast-mode choice goes along as it is.
  choice.fast_mode = catalog::session_model_choice(thread, entries).fast_mode;
  return choice;
}

Session* switch_provider(ChatView& view, std::string_view instance, std::string_view model) {
  Workspace* workspace = view.workspace();
  Session* session = view.session();
  catalog::Catalog* cat = view.catalog();
  if (!workspace || !session || !cat || workspace->active() != session) return nullptr;
  const auto project = workspace->project_of(session);
  const catalog::ModelEntry* chosen = find_model(cat->entries(), instance, model);
  if (!project || !chosen) return nullptr;

  const catalog::ModelChoice current{session->instance, session->model,           session->fast_mode,
                                     session->provider, session->permission_mode, session->reasoning};
  const catalog::ModelChoice next = switch_provider_choice(current, *chosen, cat->entries());
  ThreadSetup setup;
  setup.instance = next.instance;
  setup.provider = next.kind;
  setup.model = next.model;
  setup.fast_mode = next.fast_mode;
  setup.permission_mode = next.permission_mode;
  setup.reasoning = next.reasoning;
  // An empty thread gives way to the new one, and its view may go with it.
  const QPointer<ChatView> guard(&view);
  Session* made = workspace->start_with_draft(*project, std::move(setup), {view.composer().text(), view.composer().attachments()});
  // The draft went on with the new thread; a refused start keeps it here.
  if (made && guard) guard->composer().clear_draft();
  return made;
}

}  // namespace qc::chat
