#include "ui/chat/composer/controls_row.h"

#include <algorithm>

#include "catalog/model_traits.h"

namespace qc::chat {

std::size_t label_chars(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

ControlsFit fit_controls(const ControlsFitInput& in) {
  ControlsFit fit;
  if (in.controls_width <= 0) return fit;
  struct Chip {
    float full, compact;
  };
  std::vector<Chip> chips;
  if (in.reasoning_chars) chips.push_back({static_cast<float>(*in.reasoning_chars) * 7 + 54, 46});
  chips.push_back({static_cast<float>(in.access_chars) * 7 + 54 + (in.plan_toggle ? 75.f : 0.f),
                   in.plan_toggle ? 83.f : 46.f});
  const std::size_t len = chips.size();
  const float model = std::min(static_cast<float>(in.model_chars) * 7, 200.f) + 52;
  const float available = in.controls_width - 34 - in.reserved - 8;
  std::size_t c = 0, f = 0;
  auto needed = [&] {
    float w = model;
    for (std::size_t i = 0; i < len - f; ++i) w += (i >= len - c ? chips[i].compact : chips[i].full) + 5;
    if (f > 0) w += 32;
    return w;
  };
  while (needed() > available) {
    if (c < len)
      ++c;
    else if (f < len)
      ++f;
    else
      break;
  }
  const bool has_reasoning = in.reasoning_chars.has_value();
  fit.access_folded = f >= 1;
  fit.reasoning_folded = has_reasoning && f == len;
  fit.access_compact = c >= 1;
  fit.reasoning_compact = has_reasoning && c == len;
  return fit;
}

float reserved_controls_width(bool context_meter, bool question_pending, std::size_t question_index,
                              bool plan_approval) {
  float w = context_meter ? 72 : 36;
  if (question_pending)
    w += question_index > 0 ? 220 : 140;
  else if (plan_approval)
    w += 130;
  else
    w += 32;
  return w;
}

const AccessLook& access_look(int index) {
  static const AccessLook looks[] = {
      {"Supervised", "icons/lock.svg", "Ask before commands and file changes."},
      {"Auto-accept edits", "icons/pen-line.svg", "Auto-approve edits, ask before other actions."},
      {"Auto", "icons/sparkles.svg", "Supported providers approve routine actions; others still ask."},
      {"Plan", "icons/pencil-ruler.svg", "Read-only: Claude plans before it changes anything."},
      {"Full access", "icons/lock-open.svg", "Allow commands and edits without prompts."},
  };
  return looks[std::clamp(index, 0, 4)];
}

int access_index(Provider provider, PermissionMode mode, PermissionMode mode_before_plan) {
  if (provider != Provider::Claude) return 4;
  const PermissionMode shown = mode == PermissionMode::Plan ? mode_before_plan : mode;
  return static_cast<int>(shown);
}

std::vector<ReasoningLevel> reasoning_levels(Provider provider, const std::optional<catalog::ModelEntry>& model,
                                             const std::vector<ReasoningLevel>& agent_levels) {
  static const std::vector<ReasoningLevel> defaults{ReasoningLevel::Low, ReasoningLevel::Medium, ReasoningLevel::High,
                                                    ReasoningLevel::Xhigh, ReasoningLevel::Max};
  switch (provider) {
    case Provider::Jcode: return model ? model->efforts : std::vector<ReasoningLevel>{};
    case Provider::Pi:
      if (!agent_levels.empty()) return agent_levels;
      [[fallthrough]];
    case Provider::Claude: return model && !model->efforts.empty() ? model->efforts : defaults;
  }
  return defaults;
}

std::string reasoning_label(Provider provider, const ReasoningChoice& choice,
                            const std::optional<catalog::ModelEntry>& model) {
  switch (choice.kind) {
    case ReasoningChoice::Kind::Level: return std::string(label(choice.level));
    case ReasoningChoice::Kind::Ultracode: return "Ultracode";
    case ReasoningChoice::Kind::Ultrathink: return "Ultrathink";
    case ReasoningChoice::Kind::Default: break;
  }
  if (provider == Provider::Claude && model) {
    if (auto level = catalog::claude_model_traits(*model).default_level) return std::string(label(*level));
  }
  return "Default";
}

std::optional<std::string> reasoning_chip_text(const std::vector<ReasoningLevel>& levels, bool fast_available,
                                               bool fast_on, const std::string& label_text) {
  if (!levels.empty()) return fast_available && fast_on ? label_text + " Fast" : label_text;
  if (fast_available) return fast_on ? "Fast" : "Normal";
  return std::nullopt;
}

}  // namespace qc::chat
