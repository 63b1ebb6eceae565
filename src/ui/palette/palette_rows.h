#pragma once
// The rows each palette page offers, in their built order, before any filtering: the root
// page's actions, projects, settings sections and threads; the new-thread, theme, appearance,
// environment and source pages; the one row of the new-repository and clone pages.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ui/palette/palette_item.h"
#include "workspace/target_project.h"
#include "ui/palette/palette_page.h"

namespace qc {
class Workspace;
}

namespace qc::palette {

struct PaletteServices;

struct RowsInput {
  const Workspace& workspace;
  const PaletteServices& services;
  std::uint64_t now_ms = 0;  // wall clock, for the threads' ages
};

// `needle`: the normalised query (the raw query on the new-repository and clone pages).
std::vector<PaletteItem> palette_rows(const RowsInput& in, const PalettePage& page, const std::string& needle);

// Threads the user worked in (no unstarted drafts, archived or delegated threads), newest first,
// at most `limit` of them (none: all).
std::vector<PaletteItem> thread_rows(const RowsInput& in, std::optional<std::size_t> limit, const std::string& group);
// The workspace's home folder ("/" when it has none).
std::filesystem::path home_folder(const Workspace& workspace);
// Where new projects of this machine go, written with "~" for the home folder.
std::string project_location(const RowsInput& in, const std::optional<std::string>& environment);

}  // namespace qc::palette
