#include "ui/palette/palette_page.h"

namespace qc::palette {

std::string placeholder(const PalettePage& page) {
  using K = PalettePage::Kind;
  switch (page.kind) {
    case K::Root: return "Search commands, projects, and threads...";
    case K::LocalFolder: return "~/";
    case K::NewRepository: return "Project name";
    case K::Clone:
      if (!page.forge) return "https://github.com/owner/repo.git";
      switch (*page.forge) {
        case ForgeKind::AzureDevOps: return "organization/project/repo";
        case ForgeKind::Bitbucket: return "workspace/repo";
        default: return "owner/repo";
      }
    default: return "Search...";
  }
}

bool reads_action_filter(PalettePage::Kind kind) {
  using K = PalettePage::Kind;
  return kind == K::Root || kind == K::NewThread || kind == K::Theme || kind == K::Appearance ||
         kind == K::Environments || kind == K::Sources;
}

}  // namespace qc::palette
