#include "store/app_state.h"

#include <cmath>

#include "json/field_table.h"
#include "json/json.h"
#include "store/dirs.h"
#include "store/read_file.h"

namespace qc {

namespace {
// A state.json that is a link is written through it: the link stays, as settings.json's does.
constexpr WriteOptions kStateWrite{.through_link = true};
}  // namespace
namespace {

using json::path_value;

// Every field may be left out. A key given twice makes the file invalid only when it is one of
// the state's or a project's own keys; unknown members are skipped whatever they hold.
using json::Need;
constexpr json::Field kProjectFields[] = {
    {"path", Need::defaulted}, {"name", Need::defaulted}, {"added", Need::defaulted}};
constexpr json::Shape kProjectShape{"struct SavedProject", kProjectFields};
constexpr json::Field kStateFields[] = {{"projects", Need::defaulted, &kProjectShape, true},
                                        {"active", Need::defaulted},
                                        {"project_scope", Need::defaulted},
                                        {"working_expanded", Need::defaulted},
                                        {"snoozed_expanded", Need::defaulted},
                                        {"settled_expanded", Need::defaulted},
                                        {"collapsed_projects", Need::defaulted},
                                        {"sidebar_width", Need::defaulted},
                                        {"terminal_height", Need::defaulted}};
constexpr json::Shape kStateShape{"struct AppState", kStateFields};

json::Value size_value(const std::optional<float>& size) {
  if (!size || !std::isfinite(*size)) return nullptr;
  return json::f32(*size);
}

}  // namespace

std::optional<json::Value> app_state_value(const AppState& state, std::string* error) {
  json::Value projects = json::Value::array();
  for (const auto& p : state.projects) {
    auto path = path_value(p.path, error);
    if (!path) return std::nullopt;
    json::Value project = json::Value::object();
    project["path"] = std::move(*path);
    project["name"] = p.name;
    project["added"] = p.added;
    projects.push_back(std::move(project));
  }
  json::Value collapsed = json::Value::array();
  for (const auto& c : state.collapsed_projects) {
    auto path = path_value(c, error);
    if (!path) return std::nullopt;
    collapsed.push_back(std::move(*path));
  }
  json::Value scope = nullptr;
  if (state.project_scope) {
    auto path = path_value(*state.project_scope, error);
    if (!path) return std::nullopt;
    scope = std::move(*path);
  }
  json::Value v = json::Value::object();
  v["projects"] = std::move(projects);
  v["active"] = state.active ? json::Value(*state.active) : json::Value(nullptr);
  v["project_scope"] = std::move(scope);
  v["working_expanded"] = state.working_expanded;
  v["snoozed_expanded"] = state.snoozed_expanded;
  v["settled_expanded"] = state.settled_expanded;
  v["collapsed_projects"] = std::move(collapsed);
  v["sidebar_width"] = size_value(state.sidebar_width);
  v["terminal_height"] = size_value(state.terminal_height);
  return v;
}

std::string AppState::to_json() const {
  if (auto v = app_state_value(*this)) return json::write_compact(*v);
  // A path that cannot be written: a text that never equals a written one, so a later valid
  // state is still seen as a change.
  return std::string("\0invalid", 8);
}

json::Error read_value(const json::Value& v, SavedProject& out) {
  SavedProject p;
  json::ObjectReader r(v, kProjectShape);
  r.defaulted("path", p.path).defaulted("name", p.name).defaulted("added", p.added);
  if (auto e = r.finish()) return e;
  out = std::move(p);
  return std::nullopt;
}

json::Error read_value(const json::Value& v, AppState& out) {
  AppState s;
  json::ObjectReader r(v, kStateShape);
  r.defaulted("projects", s.projects)
      .defaulted("active", s.active)
      .defaulted("project_scope", s.project_scope)
      .defaulted("working_expanded", s.working_expanded)
      .defaulted("snoozed_expanded", s.snoozed_expanded)
      .defaulted("settled_expanded", s.settled_expanded)
      .defaulted("collapsed_projects", s.collapsed_projects)
      .defaulted("sidebar_width", s.sidebar_width)
      .defaulted("terminal_height", s.terminal_height);
  if (auto e = r.finish()) return e;
  out = std::move(s);
  return std::nullopt;
}

std::optional<AppState> parse_app_state(std::string_view text, std::string* error) {
  auto parsed = json::read(text, json::read_options(kStateShape));
  if (!parsed) {
    if (error) *error = parsed.error.text();
    return std::nullopt;
  }
  AppState state;
  if (auto e = read_value(*parsed.value, state)) {
    if (error) *error = *e;
    return std::nullopt;
  }
  return state;
}

std::optional<std::filesystem::path> app_state_path() {
  auto dir = data_dir();
  if (!dir) return std::nullopt;
  return *dir / "state.json";
}

AppState load_app_state() {
  auto path = app_state_path();
  if (!path) return {};
  std::error_code error;
  auto text = read_whole_file(*path, 0, &error);
  if (!text) {
    // The file is there but cannot be read: it is kept, so no save may replace it unseen (the
    // copy beside it fails the same way, and so does the save, which says so).
    if (error) {
      report_line("couldn't read " + path->string() + ": " + error.message() + "; it is not replaced");
      file_writer(*path, kStateWrite).keep_rejected();
    }
    return {};
  }
  if (auto state = parse_app_state(*text)) return std::move(*state);
  file_writer(*path, kStateWrite).keep_rejected();
  return {};
}

void save_app_state(const AppState& state, std::uint64_t version) {
  auto path = app_state_path();
  if (!path) return;
  auto& writer = file_writer(*path, kStateWrite);
  std::string reason;
  auto value = app_state_value(state, &reason);
  if (!value) {
    // The file keeps its content; the failure is told like any other.
    writer.set_failure(reason);
    report_line(SaveFailure{*path, reason}.text());
    return;
  }
  if (auto error = writer.write(json::write_indented(*value), version))
    report_line(SaveFailure{*path, error.message()}.text());
}

std::optional<SaveFailure> last_app_state_save_failure() {
  auto path = app_state_path();
  if (!path) return std::nullopt;
  return file_writer(*path, kStateWrite).last_failure();
}

}  // namespace qc
