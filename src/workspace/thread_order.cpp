#include "workspace/thread_order.h"

#include <algorithm>

namespace qc {

std::vector<NavEntry> sidebar_thread_order(const NavigationInput& in) {
  if (in.grouped) return in.grouped_list;
  if (!in.search_text.empty()) return in.search_results;
  const SidebarSections& s = in.sections;
  std::vector<NavEntry> out = s.pinned;
  out.insert(out.end(), s.inbox.begin(), s.inbox.end());
  auto shelf = [&](const std::vector<NavEntry>& list, bool expanded) {
    for (const NavEntry& e : list) {
      if (expanded || (in.active && e.thread == *in.active)) out.push_back(e);
    }
  };
  shelf(s.working, in.working_expanded);
  shelf(s.snoozed, in.snoozed_expanded);
  for (std::size_t i = 0; i < s.settled.size(); ++i) {
    const NavEntry& e = s.settled[i];
    if ((in.settled_expanded && i < in.settled_limit) || (in.active && e.thread == *in.active)) out.push_back(e);
  }
  return out;
}

std::optional<NavEntry> adjacent_thread(const std::vector<NavEntry>& order, std::optional<std::uint64_t> active,
                                        int delta) {
  if (order.empty()) return std::nullopt;
  const auto n = static_cast<long long>(order.size());
  if (active) {
    auto it = std::find_if(order.begin(), order.end(), [&](const NavEntry& e) { return e.thread == *active; });
    if (it != order.end()) {
      const long long p = it - order.begin();
      return order[static_cast<std::size_t>(((p + delta) % n + n) % n)];
    }
  }
  return delta < 0 ? order.back() : order.front();
}

std::vector<std::uint64_t> selected_in_order(const std::vector<NavEntry>& order,
                                             const std::vector<std::uint64_t>& selection) {
  std::vector<std::uint64_t> out;
  for (std::uint64_t id : selection) {
    if (std::any_of(order.begin(), order.end(), [&](const NavEntry& e) { return e.thread == id; })) out.push_back(id);
  }
  return out;
}

namespace {
template <class Key>
void newest_first(std::vector<ThreadTimes>& threads, Key key) {
  std::stable_sort(threads.begin(), threads.end(),
                   [&](const ThreadTimes& a, const ThreadTimes& b) { return key(a) > key(b); });
}
}  // namespace

void sort_grouped_threads(std::vector<ThreadTimes>& threads, ThreadOrder order) {
  if (order == ThreadOrder::Created) {
    newest_first(threads, [](const ThreadTimes& t) { return t.created; });
  } else {
    newest_first(threads, [](const ThreadTimes& t) { return std::max(t.created, t.last_message); });
  }
}

void sort_settled_threads(std::vector<ThreadTimes>& threads) {
  newest_first(threads, [](const ThreadTimes& t) { return t.settled_at.value_or(t.updated); });
}

void sort_by_updated(std::vector<ThreadTimes>& threads) {
  newest_first(threads, [](const ThreadTimes& t) { return t.updated; });
}

void sort_by_model_order(std::vector<std::string>& model_keys, const std::vector<std::string>& model_order) {
  auto rank = [&](const std::string& key) {
    auto it = std::find(model_order.begin(), model_order.end(), key);
    return static_cast<std::size_t>(it - model_order.begin());  // unlisted: past the end
  };
  std::stable_sort(model_keys.begin(), model_keys.end(),
                   [&](const std::string& a, const std::string& b) { return rank(a) < rank(b); });
}

NewThreadDecision open_thread_or_palette(const NewThreadInput& in) {
  using Kind = NewThreadDecision::Kind;
  if (in.project_count == 0) {
    return {in.remote_environments > 0 ? Kind::PaletteEnvironments : Kind::PaletteLocalFolder, 0};
  }
  if (in.project_count == 1 || in.force) {
    if (in.has_active && in.focus_index < in.project_count) return {Kind::StartThread, in.focus_index};
    if (in.scope_project && *in.scope_project < in.project_count) return {Kind::StartThread, *in.scope_project};
    return {Kind::StartThread, 0};
  }
  return {Kind::PaletteNewThread, 0};
}

}  // namespace qc
