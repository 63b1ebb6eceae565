#include "session/one_shot_prompt.h"

#include "agents/launch/one_shot_run.h"
#include "session/one_shot.h"
#include "store/settings_store.h"

namespace qc {

std::optional<std::string> run_one_shot_prompt(const std::filesystem::path& folder, const std::string& prompt) {
  const auto settings = settings_store::text_model_for(folder.string());
  const auto parsed = parse_text_model(settings.text_model);
  if (!parsed) return std::nullopt;
  const auto configured = settings_store::provider_instance(parsed->instance_id);
  const auto target = one_shot_target(settings.text_model, settings.text_reasoning,
                                      configured ? std::optional<Provider>(configured->kind) : std::nullopt,
                                      configured ? configured->enabled : true);
  if (!target) return std::nullopt;
  const ProviderInstance instance = settings_store::provider_instance_or_new(target->instance_id, target->kind);
  return agents::run_one_shot(instance, target->model, target->level, prompt);
}

}  // namespace qc
