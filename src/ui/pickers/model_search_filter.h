#pragma once
// Which models the model picker lists while its search field holds text.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qc::pickers {

// What the search reads of a catalog model.
struct SearchModel {
  std::string instance_id;
  std::string model_id;
  std::string display_name;
  std::string description;
  std::string kind_label;  // the provider kind's display name: "Claude", "Pi" or "jcode"
};

// What the search reads of a catalog provider instance, with its models in catalog order.
struct SearchInstance {
  std::string id;
  std::string name;        // the instance's `name` setting, as stored
  std::string kind_label;  // "Claude", "Pi" or "jcode"
  bool enabled = true;
  std::vector<SearchModel> models;
};

struct ModelSearchContext {
  std::span<const SearchInstance> instances;  // the catalog, in order
  std::vector<std::string> words;             // from search_words
  // settings_store::is_model_hidden: an exact, case-sensitive entry of hidden_models.
  std::function<bool(std::string_view model_key)> is_hidden;
};

// "<instance id>:<model id>", nothing escaped.
std::string model_key(const SearchModel& model);

// Full Unicode lower-casing of UTF-8 text.
std::string lowercase(std::string_view text);

// The search text trimmed, lowercased and split at white space; empty for a blank text.
std::vector<std::string> search_words(std::string_view text);

// The trimmed `name` of the instance with this id, else its kind's display name; the id itself
// when no instance has it.
std::string instance_label(std::span<const SearchInstance> instances, std::string_view instance_id);

// True when every word occurs in "<display name> <description> <model id> <kind> <instance label>",
// lowercased; true for no words.
bool model_matches_query(std::span<const SearchInstance> instances, const std::vector<std::string>& words,
                         const SearchModel& model);

// The same entry when the search lists it, else null: hidden models never, others when they match.
const SearchModel* model_search_filter(const ModelSearchContext& context, const SearchModel& model);

// The search results: the models of the enabled instances, in catalog order, that the filter keeps.
std::vector<const SearchModel*> model_search_results(const ModelSearchContext& context);

}  // namespace qc::pickers
