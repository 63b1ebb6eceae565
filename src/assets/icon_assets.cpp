#include "assets/icon_assets.h"

#include <algorithm>
#include <array>
#include <vector>

#include "assets/resource_bytes.h"

namespace qc {

namespace {

// The listing order of the own icons.
constexpr std::array kIconNames = {
    u"alarm-clock",
    u"alarm-clock-off",
    u"archive",
    u"archive-x",
    u"archive-restore",
    u"bell",
    u"blocks",
    u"brain",
    u"chevrons-down-up",
    u"chevrons-up-down",
    u"code",
    u"feather",
    u"corner-down-right",
    u"file-code",
    u"file-diff",
    u"folder-git-2",
    u"folder-plus",
    u"gauge",
    u"github",
    u"hard-drive",
    u"git-branch",
    u"git-commit-horizontal",
    u"git-pull-request",
    u"image",
    u"keyboard",
    u"laptop",
    u"layers",
    u"link-2",
    u"list-ordered",
    u"lock",
    u"monitor-smartphone",
    u"network",
    u"lock-open",
    u"message-circle-question-mark",
    u"panel-left-close",
    u"panel-left-open",
    u"panel-right-close",
    u"panel-right-open",
    u"paperclip",
    u"pencil",
    u"pi",
    u"pin",
    u"pin-off",
    u"plug",
    u"plus",
    u"rotate-ccw",
    u"server",
    u"settings-2",
    u"shield-check",
    u"square-dashed",
    u"square-slash",
    u"sliders-horizontal",
    u"space",
    u"sparkles",
    u"square-pen",
    u"swatch-book",
    u"star",
    u"trash",
    u"undo-2",
    u"zap",
    u"bookmark",
    u"bot",
    u"circle-dot",
    u"clock-3",
    u"corner-up-right",
    u"folder-git",
    u"grip-vertical",
    u"list-plus",
    u"list-todo",
    u"message-square-dashed",
    u"minimize-2",
    u"monitor",
    u"pen-line",
    u"pencil-ruler",
    u"rotate-ccw-clock",
    u"scale",
    u"shield",
    u"hammer",
    u"message-circle",
    u"terminal",
    u"wrench",
    u"quote",
    u"download",
    u"clock",
    u"circle-dashed",
    u"shield-question-mark",
    u"timer",
    u"folder-tree",
    u"hash",
    u"mail-open",
    u"message-square-plus",
    u"chart-no-axes-column",
    u"square-menu",
    u"maximize-2",
    u"message-square",
    u"link",
    u"arrow-up-down",
    u"x",
    u"arrow-right-left",
    u"git-pull-request-arrow",
    u"git-merge",
    u"git-pull-request-closed",
    u"git-pull-request-draft",
    u"list-filter",
    u"cloud-upload",
    u"cloud-download",
    u"square",
    u"square-split-horizontal",
    u"square-split-vertical",
    u"square-terminal",
    u"smartphone",
    u"house",
    u"type",
    u"camera",
    u"picture-in-picture-2",
    u"power",
    u"grip-horizontal",
};
static_assert(kIconNames.size() == 117);

// Answered by load, never listed.
constexpr std::array kForgeLogos = {u"gitlab", u"azuredevops", u"bitbucket", u"forgejo"};
// Also answered by load only: the filled star of the model picker, Claude's mark and the
// composer's controls, the command palette's, the thread menu's title regeneration, and the
// theme swatches' light and dark badges, the settings pages' "Source" and "Move down", and the
// browser panel's toolbar and install hint, the Connections page's hidden key, and the program's
// own mark at the top of the sidebar.
constexpr std::array kUnlistedIcons = {
    u"star-fill",    u"asterisk",  u"ellipsis",     u"arrow-up",     u"check",         u"chevron-up", u"chevron-down",
    u"close",        u"circle",    u"circle-alert", u"circle-check", u"loader-circle", u"file",       u"minus",
    u"folder",       u"palette",   u"settings",     u"folder-open",  u"arrow-left",    u"search",     u"chevron-right",
    u"chevron-left", u"chart-pie", u"eye",          u"file-text",    u"folder-closed", u"globe",      u"refresh-cw",
    u"moon",         u"sun",       u"external-link", u"arrow-down",   u"arrow-right",   u"rotate-cw",  u"copy",
    u"eye-off",      u"brand-mark"};

struct Entry {
  QString path;
  QByteArray bytes;
};

struct Tables {
  std::vector<Entry> listed;         // table order
  std::vector<const Entry*> sorted;  // every own entry, by path, for lookup
  std::vector<Entry> logos;
};

Entry make_entry(const QString& relative) {
  return {relative, detail::resource_bytes(QStringLiteral(":/assets/") + relative)};
}

const Tables& tables() {
  static const Tables t = [] {
    Tables out;
    out.listed.reserve(kIconNames.size());
    for (const char16_t* name : kIconNames) {
      out.listed.push_back(make_entry(QStringLiteral("icons/%1.svg").arg(QString::fromUtf16(name))));
    }
    for (const char16_t* name : kForgeLogos) {
      out.logos.push_back(make_entry(QStringLiteral("icons/brands/%1.svg").arg(QString::fromUtf16(name))));
    }
    for (const char16_t* name : kUnlistedIcons) {
      out.logos.push_back(make_entry(QStringLiteral("icons/%1.svg").arg(QString::fromUtf16(name))));
    }
    for (const auto& e : out.listed) out.sorted.push_back(&e);
    for (const auto& e : out.logos) out.sorted.push_back(&e);
    std::sort(out.sorted.begin(), out.sorted.end(), [](const Entry* a, const Entry* b) { return a->path < b->path; });
    return out;
  }();
  return t;
}

}  // namespace

AssetLoad IconAssets::load(QStringView path) const {
  const auto& sorted = tables().sorted;
  const auto it = std::lower_bound(sorted.begin(), sorted.end(), path,
                                   [](const Entry* e, QStringView p) { return QStringView(e->path) < p; });
  if (it != sorted.end() && (*it)->path == path) return AssetLoad::found((*it)->bytes);
  return kit_->load(path);
}

AssetList IconAssets::list(QStringView prefix) const {
  AssetList kit = kit_->list(prefix);
  if (kit.failed()) return kit;
  QStringList paths;
  for (const auto& e : tables().listed) {
    if (e.path.startsWith(prefix)) paths.push_back(e.path);
  }
  paths.append(kit.paths);
  return AssetList::of(std::move(paths));
}

const IconAssets& icon_assets() {
  static const IconAssets assets;
  return assets;
}

}  // namespace qc
