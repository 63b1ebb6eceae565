#include "ui/pickers/model_search_filter.h"

#include <QString>

namespace qc::pickers {
namespace {

QString qt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace

std::string model_key(const SearchModel& model) { return model.instance_id + ":" + model.model_id; }

std::string lowercase(std::string_view text) { return utf8(qt(text).toLower()); }

std::vector<std::string> search_words(std::string_view text) {
  const QString lower = qt(text).trimmed().toLower();
  std::vector<std::string> words;
  qsizetype start = -1;
  for (qsizetype i = 0; i <= lower.size(); ++i) {
    const bool space = i == lower.size() || lower.at(i).isSpace();
    if (space && start >= 0) {
      words.push_back(utf8(lower.mid(start, i - start)));
      start = -1;
    } else if (!space && start < 0) {
      start = i;
    }
  }
  return words;
}

std::string instance_label(std::span<const SearchInstance> instances, std::string_view instance_id) {
  for (const SearchInstance& instance : instances) {
    if (instance.id != instance_id) continue;
    const QString name = qt(instance.name).trimmed();
    return name.isEmpty() ? instance.kind_label : utf8(name);
  }
  return std::string(instance_id);
}

bool model_matches_query(std::span<const SearchInstance> instances, const std::vector<std::string>& words,
                         const SearchModel& model) {
  if (words.empty()) return true;
  // Single spaces between the fields keep a word from matching across two of them.
  const std::string haystack = lowercase(model.display_name + " " + model.description + " " + model.model_id + " " +
                                         model.kind_label + " " + instance_label(instances, model.instance_id));
  for (const std::string& word : words) {
    if (haystack.find(word) == std::string::npos) return false;
  }
  return true;
}

const SearchModel* model_search_filter(const ModelSearchContext& context, const SearchModel& model) {
  if (context.is_hidden && context.is_hidden(model_key(model))) return nullptr;
  return model_matches_query(context.instances, context.words, model) ? &model : nullptr;
}

std::vector<const SearchModel*> model_search_results(const ModelSearchContext& context) {
  std::vector<const SearchModel*> out;
  for (const SearchInstance& instance : context.instances) {
    if (!instance.enabled) continue;
    for (const SearchModel& model : instance.models) {
      if (const SearchModel* kept = model_search_filter(context, model)) out.push_back(kept);
    }
  }
  return out;
}

}  // namespace qc::pickers
