#include "catalog/model_traits.h"

#include <QString>
#include <algorithm>

#include "catalog/model_tables.h"
#include "text/utf8.h"

namespace qc::catalog {

ModelTraits claude_model_traits(const ModelEntry& model) {
  if (model.kind != Provider::Claude) return {};
  std::string_view base = model.resolved.empty() ? model.id : model.resolved;
  constexpr std::string_view wide = "[1m]";
  while (base.size() >= wide.size() && base.substr(base.size() - wide.size()) == wide) base.remove_suffix(wide.size());
  if (base.empty()) return {ReasoningLevel::High, false, false};

  ModelTraits traits;
  traits.default_level = ReasoningLevel::High;
  for (const auto& row : claude_default_level_table()) {
    if (row.pattern.matches(base)) {
      traits.default_level = row.level;
      break;
    }
  }
  const auto matches = [base](const IdPattern& p) { return p.matches(base); };
  const auto ultracode = claude_ultracode_table();
  const auto fresh = claude_new_model_table();
  traits.ultracode = std::any_of(ultracode.begin(), ultracode.end(), matches);
  traits.is_new = std::any_of(fresh.begin(), fresh.end(), matches);
  return traits;
}

std::string upper_first(std::string_view text) {
  if (text.empty()) return {};
  const std::size_t first = std::max<std::size_t>(1, text::utf8_sequence_length(text, 0));
  const QString head = QString::fromUtf8(text.data(), static_cast<qsizetype>(std::min(first, text.size())));
  std::string out = head.toUpper().toStdString();
  out.append(text.substr(std::min(first, text.size())));
  return out;
}

std::vector<std::string> provider_display_words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '-' && text[i] != '_') continue;
    const std::string_view piece = text.substr(start, i - start);
    start = i + 1;
    const auto table = provider_word_table();
    const auto special =
        std::find_if(table.begin(), table.end(), [piece](const ProviderWord& w) { return w.piece == piece; });
    words.push_back(special != table.end() ? std::string(special->written) : upper_first(piece));
  }
  return words;
}

std::string provider_display_name(std::string_view text) {
  std::string out;
  const auto words = provider_display_words(text);
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i) out += ' ';
    out += words[i];
  }
  return out;
}

std::string model_option_label(const ModelEntry& model) {
  if (model.kind == Provider::Pi || model.kind == Provider::Jcode)
    return model.display_name + " · " + model.description;
  if (model.legacy) return model.display_name + " (legacy)";
  return model.display_name;
}

}  // namespace qc::catalog
