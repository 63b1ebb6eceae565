#pragma once
// What the palette's commands reach beyond the workspace: the window's features, the clipboard,
// the theme settings and programs on PATH. The frame that hosts the palette fills them; the
// defaults read the settings store and leave the writer to the frame (the workspace's).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings_enums.h"
#include "store/settings.h"
#include "ui/palette/palette_item.h"
#include "workspace/workspace_services.h"

namespace qc::toolkit {
class KeyMap;
}

namespace qc::palette {

// The rows the window's features add to the root page: actions after the palette's own, and rows
// listed only for a query after its projects.
struct FeatureRows {
  std::vector<PaletteItem> actions;
  std::vector<PaletteItem> search;
};

struct PaletteServices {
  std::function<FeatureRows()> feature_rows;
  std::function<void(WorkspaceToast)> toast;
  // Writes the text to the clipboard and shows the notice.
  std::function<void(const std::string& text, const std::string& notice)> copy;
  // The settings now, and changing them (the theme settings of the palette's pages).
  std::function<Settings()> settings;
  std::function<void(const std::function<void(Settings&)>&)> change_settings;
  // Whether the palette now applied is a dark one.
  std::function<bool()> palette_dark;
  std::function<std::optional<std::filesystem::path>(std::string_view)> find_program;
  // The key map the rows and hints name shortcuts from; none shows no shortcuts.
  const toolkit::KeyMap* key_map = nullptr;

  // The settings store, PATH, and no window (feature rows, toast, copy, change_settings and the
  // key map are the host's).
  static PaletteServices defaults();
};

}  // namespace qc::palette
