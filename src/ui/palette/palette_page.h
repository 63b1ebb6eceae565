#pragma once
// The pages of the command palette: the root list and the sub-pages of the choices that need
// more than one step. The new-project pages carry the environment they work on (none: this
// machine) and the clone page its forge (none: a plain Git URL).
#include <optional>
#include <string>

#include "records/project_source.h"

namespace qc::palette {

struct PalettePage {
  enum class Kind { Root, NewThread, Theme, Appearance, Environments, Sources, LocalFolder, NewRepository, Clone };
  Kind kind = Kind::Root;
  std::optional<std::string> environment;
  std::optional<ForgeKind> forge;

  static PalettePage root() { return {}; }
  static PalettePage of(Kind kind, std::optional<std::string> environment = std::nullopt,
                        std::optional<ForgeKind> forge = std::nullopt) {
    return {kind, std::move(environment), forge};
  }
  bool operator==(const PalettePage&) const = default;
};

// The query input's placeholder on the page.
std::string placeholder(const PalettePage& page);
// Whether a leading ">" on this page asks for actions only (the empty-list message says so).
bool reads_action_filter(PalettePage::Kind kind);

}  // namespace qc::palette
