// The picker's letters open the surfaces registered with them; Escape closes; other keys and
// modified ones go on (Ctrl+B is the sidebar's).
#include <gtest/gtest.h>

#include "ui/surfaces/surface_picker.h"

namespace qc::ui {
namespace {

TEST(SurfacePickerKeys, LettersOfTheRegisteredSurfaces) {
  const std::vector<SurfaceInfo> surfaces = {
      {"subagents-panel", {"Subagents", "S", "bot", false}, true},
      {"browser-panel", {"Browser", "B", "globe", true}, true},
      {"device-panel", {"Device", "D", "smartphone", true}, true},
      {"terminal-panel", {"Terminal", "T", "square-terminal", true}, false},
  };
  struct Case {
    const char* key;
    bool modifier;
    std::optional<std::string> open;
    bool close, taken;
  } cases[] = {
      {"s", false, "subagents-panel", false, true}, {"S", false, "subagents-panel", false, true},
      {"b", false, "browser-panel", false, true},   {"d", false, "device-panel", false, true},
      {"T", false, "terminal-panel", false, true},  {"escape", false, std::nullopt, true, true},
      {"x", false, std::nullopt, false, false},     {"b", true, std::nullopt, false, false},
      {"", false, std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    const auto k = surface_picker_key(surfaces, c.key, c.modifier);
    ASSERT_EQ(k.has_value(), c.taken) << c.key;
    if (!k) continue;
    EXPECT_EQ(k->open, c.open) << c.key;
    EXPECT_EQ(k->close, c.close) << c.key;
  }
}

}  // namespace
}  // namespace qc::ui
