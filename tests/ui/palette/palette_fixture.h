#pragma once
// A real workspace with two projects and three threads of known ages, and palette services
// that record what the commands asked of the window, keep the settings in memory and name the
// shortcuts of the default key table.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "actions/bound_keys.h"
#include "session/session.h"
#include "ui/palette/command_palette.h"
#include "workspace/workspace_fixture.h"

namespace qc::palette::test {

class PaletteFixture : public qc::test::WorkspaceFixture {
 protected:
  std::filesystem::path app = root.path() / "app";
  std::filesystem::path tools = root.path() / "tools";
  std::unique_ptr<Workspace> ws;
  qc::test::BoundKeys keys;
  Settings settings;
  // The window's features' rows; a window's overlay fills them itself.
  std::function<FeatureRows()> feature_rows;
  std::vector<std::pair<std::string, std::string>> copied;
  bool gh_installed = true;

  void SetUp() override {
    std::filesystem::create_directories(app);
    std::filesystem::create_directories(tools);
    settings.theme_mode = ThemeMode::Dark;
    settings.dark_theme = "graphite";
    settings.light_theme = "bone";
  }

  // Threads: "Fix login" (newest) and "Write docs" in app, "Tune cache" in tools.
  void start_workspace() {
    AppState state;
    state.projects = {{app, "app", 1}, {tools, "tools", 2}};
    state.active = "t1";
    write_state(state);
    auto t1 = qc::test::thread_record("t1", app.string());
    t1.title = "Fix login";
    t1.updated = wall - 60'000;
    auto t2 = qc::test::thread_record("t2", app.string());
    t2.title = "Write docs";
    t2.updated = wall - 3'600'000;
    auto t3 = qc::test::thread_record("t3", tools.string());
    t3.title = "Tune cache";
    t3.updated = wall - 120'000;
    write_thread(t1);
    write_thread(t2);
    write_thread(t3);
    ws = start();
    ASSERT_EQ(ws->projects().size(), 2u);
  }

  PaletteServices services() {
    PaletteServices s;
    s.feature_rows = feature_rows;
    s.toast = [this](WorkspaceToast t) { toasts.push_back(std::move(t)); };
    s.copy = [this](const std::string& text, const std::string& notice) { copied.emplace_back(text, notice); };
    s.settings = [this] { return settings; };
    s.change_settings = [this](const std::function<void(Settings&)>& change) { change(settings); };
    s.palette_dark = [this] { return settings.theme_mode == ThemeMode::Dark; };
    s.find_program = [this](std::string_view name) -> std::optional<std::filesystem::path> {
      if (name == "gh" && !gh_installed) return std::nullopt;
      return std::filesystem::path("/usr/bin") / name;
    };
    s.key_map = &keys.map;
    return s;
  }

  std::unique_ptr<CommandPalette> open(PalettePage page = PalettePage::root()) {
    return std::make_unique<CommandPalette>(ws.get(), std::move(page), services());
  }
};

// The rows' labels, their groups in order, and a row by its label.
inline std::vector<std::string> labels(const std::vector<PaletteItem>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.label);
  return out;
}
inline std::vector<std::string> groups(const std::vector<PaletteItem>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows)
    if (out.empty() || out.back() != r.group) out.push_back(r.group);
  return out;
}
inline const PaletteItem* find(const std::vector<PaletteItem>& rows, std::string_view label) {
  for (const auto& r : rows)
    if (r.label == label) return &r;
  return nullptr;
}
inline std::ptrdiff_t index_of(const std::vector<PaletteItem>& rows, std::string_view label) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].label == label) return std::ptrdiff_t(i);
  return -1;
}

}  // namespace qc::palette::test
