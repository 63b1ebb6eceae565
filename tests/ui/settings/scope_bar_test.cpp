// The scope bar's labels, words, icons and menus for each selection and list of environments.
#include <gtest/gtest.h>

#include "ui/settings/scope_bar.h"

namespace qc::ui {
namespace {

using settings::EnvironmentChoice;
using settings::EnvironmentEntry;
using settings::SettingsScope;

EnvironmentEntry scope_env(const char* label, std::optional<std::string> id, std::vector<const char*> projects,
                           bool connected = true) {
  EnvironmentEntry e;
  e.label = label;
  e.id = std::move(id);
  e.connected = connected;
  for (const char* p : projects) e.projects.push_back({p, std::string("/src/") + p});
  return e;
}

std::vector<std::string> labels(const std::vector<ScopeMenuEntry>& menu) {
  std::vector<std::string> out;
  for (const auto& e : menu) out.push_back(e.label.toStdString() + (e.ticked ? " *" : "") + (e.offline ? " (Offline)" : ""));
  return out;
}

TEST(ScopeBar, EnvironmentButtonWordAndMenuByTable) {
  const EnvironmentEntry here = scope_env("devbox", std::nullopt, {"api", "web"});
  const EnvironmentEntry studio = scope_env("Studio desktop", "studio", {"api", "docs"});
  const EnvironmentEntry gone = scope_env("Laptop", "laptop", {}, false);
  struct Case {
    const char* name;
    EnvironmentChoice choice;
    std::vector<EnvironmentEntry> entries;
    const char* label;
    const char* icon;
    const char* word;
    std::vector<std::string> menu;
  } cases[] = {
      {"alone", EnvironmentChoice::all(), {here}, "devbox", "icons/laptop.svg", "on", {"devbox *"}},
      {"alone, picked", EnvironmentChoice::this_machine(), {here}, "devbox", "icons/laptop.svg", "on", {"devbox *"}},
      {"two, all", EnvironmentChoice::all(), {here, studio}, "All environments", "", "across",
       {"All environments *", "devbox", "Studio desktop"}},
      {"a linked one", EnvironmentChoice::remote("studio"), {here, studio}, "Studio desktop", "icons/server.svg", "on",
       {"All environments", "devbox", "Studio desktop *"}},
      {"offline stays ticked", EnvironmentChoice::remote("laptop"), {here, gone}, "Laptop", "icons/server.svg", "on",
       {"All environments", "devbox", "Laptop * (Offline)"}},
      {"removed", EnvironmentChoice::remote("nowhere"), {here, studio}, "Unavailable environment", "", "on",
       {"All environments", "devbox", "Studio desktop"}},
      {"none at all", EnvironmentChoice::all(), {}, "", "icons/laptop.svg", "on", {}},
  };
  for (const Case& c : cases) {
    const ScopeBarView v = scope_bar_view(SettingsScope{std::nullopt, c.choice}, c.entries);
    EXPECT_EQ(v.environment_label.toStdString(), c.label) << c.name;
    EXPECT_EQ(v.environment_icon.toStdString(), c.icon) << c.name;
    EXPECT_EQ(v.word.toStdString(), c.word) << c.name;
    EXPECT_EQ(labels(v.environment_menu), c.menu) << c.name;
  }
}

TEST(ScopeBar, ProjectButtonAndMenu) {
  const std::vector<EnvironmentEntry> entries{scope_env("devbox", std::nullopt, {"api", "web"}),
                                              scope_env("Studio desktop", "studio", {"api", "docs"})};
  struct Case {
    std::optional<std::string> project;
    const char* label;
    bool badge;
    std::vector<std::string> menu;
  } cases[] = {
      {std::nullopt, "All projects", false, {"All projects *", "api", "web", "docs"}},
      {"api", "api", true, {"All projects", "api *", "web", "docs"}},
      {"gone", "Unavailable project", true, {"All projects", "api", "web", "docs"}},
  };
  for (const Case& c : cases) {
    const ScopeBarView v = scope_bar_view(SettingsScope{c.project, EnvironmentChoice::all()}, entries);
    EXPECT_EQ(v.project_label.toStdString(), c.label);
    EXPECT_EQ(!v.project_badge.isEmpty(), c.badge) << c.label;
    EXPECT_EQ(labels(v.project_menu), c.menu) << c.label;
    EXPECT_TRUE(v.project_menu[1].separator_before);
  }
  // Picking keeps the other half of the scope.
  const ScopeBarView v = scope_bar_view(SettingsScope{"api", EnvironmentChoice::remote("studio")}, entries);
  EXPECT_EQ(v.project_menu[0].scope, (SettingsScope{std::nullopt, EnvironmentChoice::remote("studio")}));
  EXPECT_EQ(v.environment_menu[0].scope, (SettingsScope{"api", EnvironmentChoice::all()}));
  EXPECT_EQ(v.environment_menu[1].scope, (SettingsScope{"api", EnvironmentChoice::this_machine()}));
  // No project anywhere: "All projects" alone, without a separator.
  const ScopeBarView bare = scope_bar_view({}, {scope_env("devbox", std::nullopt, {})});
  EXPECT_EQ(labels(bare.project_menu), std::vector<std::string>{"All projects *"});
}

}  // namespace
}  // namespace qc::ui
