#include "catalog/probe_readers.h"

#include <QString>

#include "catalog/json_members.h"
#include "catalog/model_traits.h"
#include "core/reasoning_levels_json.h"

namespace qc::catalog {

namespace {

ModelEntry read_claude_model(const std::string& instance, const json::Value& value, std::string id) {
  ModelEntry model;
  model.instance = instance;
  model.kind = Provider::Claude;
  model.resolved = reply::text(reply::member(value, "resolvedModel")).value_or(id);
  std::string name = reply::text(reply::member(value, "displayName")).value_or("");
  model.display_name = name.size() >= 6 && name.rfind("Claude", 0) == 0 ? name : "Claude " + name;
  model.description = reply::text(reply::member(value, "description")).value_or("");
  if (const auto& levels = reply::member(value, "supportedEffortLevels"); levels.is_array())
    model.efforts = parse_reasoning_levels(levels);
  model.fast_mode = reply::flag(reply::member(value, "supportsFastMode")).value_or(false);
  model.auto_mode = reply::flag(reply::member(value, "supportsAutoMode")).value_or(false);
  model.legacy = id.size() > 6 && id.rfind("claude-", 0) == 0;
  model.id = std::move(id);
  return model;
}

std::optional<std::string> plan_label_of(const json::Value& subscription) {
  auto type = reply::text(subscription);
  if (!type) return std::nullopt;
  if (QString::fromStdString(*type).toLower().contains(QStringLiteral("subscription"))) return type;
  return *type + " Subscription";
}

}  // namespace

ProbeData read_claude_initialize_reply(const std::string& instance, const json::Value& value) {
  ProbeData data;
  if (const auto& models = reply::member(value, "models"); models.is_array()) {
    for (const auto& element : models) {
      auto id = reply::text(reply::member(element, "value"));
      if (!id) continue;
      ModelEntry model = read_claude_model(instance, element, std::move(*id));
      if (model.id == "default")
        data.default_model = std::move(model);
      else
        data.models.push_back(std::move(model));
    }
  }
  if (data.default_model) {
    for (const auto& model : data.models) {
      if (!model.legacy && model.resolved == data.default_model->resolved) {
        data.default_model->display_name = model.display_name;
        break;
      }
    }
  }
  if (const auto& commands = reply::member(value, "commands"); commands.is_array()) {
    for (const auto& element : commands)
      if (auto command = read_slash_command(element)) data.commands.push_back(std::move(*command));
  }
  data.account_email = reply::text(reply::at(value, {"account", "email"}));
  data.plan_label = plan_label_of(reply::at(value, {"account", "subscriptionType"}));
  data.api_key_source = reply::text(reply::at(value, {"account", "apiKeySource"}));
  if (data.api_key_source && (data.api_key_source->empty() || *data.api_key_source == "none"))
    data.api_key_source.reset();
  data.version = reply::text(reply::member(value, "claude_code_version"));
  return data;
}

std::optional<SlashCommand> read_slash_command(const json::Value& value) {
  auto name = reply::text(reply::member(value, "name"));
  if (!name || name->rfind('_', 0) == 0) return std::nullopt;
  SlashCommand command;
  command.name = std::move(*name);
  command.description = reply::text(reply::member(value, "description")).value_or("");
  command.argument_hint = reply::text(reply::member(value, "argumentHint")).value_or("");
  const auto builtin = reply::flag(reply::member(value, "builtin"));
  command.custom = builtin ? !*builtin : true;
  return command;
}

std::optional<ModelEntry> read_pi_model(const std::string& instance, const json::Value& value) {
  auto id = reply::text(reply::member(value, "id"));
  auto provider = reply::text(reply::member(value, "provider"));
  if (!id || !provider) return std::nullopt;
  ModelEntry model;
  model.instance = instance;
  model.kind = Provider::Pi;
  model.id = *provider + "/" + *id;
  model.resolved = *id;
  model.display_name = reply::text(reply::member(value, "name")).value_or(*id);
  model.description = provider_display_name(*provider);
  if (reply::flag(reply::member(value, "reasoning")).value_or(false))
    model.efforts = {ReasoningLevel::Off, ReasoningLevel::Minimal, ReasoningLevel::Low, ReasoningLevel::Medium,
                     ReasoningLevel::High};
  else
    model.efforts = {ReasoningLevel::Off};
  model.context_window = reply::count(reply::member(value, "contextWindow"));
  return model;
}

std::optional<json::Value> keep_usage_reply(std::optional<json::Value> value) {
  if (!value) return std::nullopt;
  if (reply::flag(reply::member(*value, "rate_limits_available")) == false) return std::nullopt;
  return value;
}

}  // namespace qc::catalog
