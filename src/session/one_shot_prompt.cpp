#include "session/one_shot_prompt.h"

#include "agents/launch/one_shot_run.h"
#include "session/one_shot.h"
#include "store/settings_store.h"

namespace qc {

namespace {

std::optional<std::string> run_text_model(const std::filesystem::path& folder, const std::string& prompt,
                                          std::optional<std::chrono::milliseconds> limit) {
  const auto settings = settings_store::text_model_for(folder.string());
  const auto parsed = parse_text_model(settings.text_model);
  if (!parsed) return std::nullopt;
  const auto configured = settings_store::provider_instance(parsed->instance_id);
  const auto target = one_shot_target(settings.text_model, settings.text_reasoning,
                                      configured ? std::optional<Provider>(configured->kind) : std::nullopt,
                                      configured ? configured->enabled : true);
  if (!target) return std::nullopt;
  const ProviderInstance instance = settings_store::provider_instance_or_new(target->instance_id, target->kind);
  return agents::run_one_shot(instance, target->model, target->level, prompt, process::Environment::current(), {},
                              limit);
}

}  // namespace

std::optional<std::string> run_one_shot_prompt(const std::filesystem::path& folder, const std::string& prompt) {
  return run_text_model(folder, prompt, std::nullopt);
}

std::optional<std::string> run_one_shot_prompt_within(const std::filesystem::path& folder, const std::string& prompt,
                                                       std::chrono::milliseconds limit) {
  return run_text_model(folder, prompt, limit);
}

}  // namespace qc
