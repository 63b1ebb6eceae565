#include "ui/palette/palette_overlay.h"

#include <QtQml/QQmlEngine>

#include "settings/settings_service.h"
#include "ui/workspace/feature_host.h"
#include "workspace/workspace.h"

namespace qc::palette {

PaletteOverlay::PaletteOverlay(ui::FeatureHost& host, PaletteServices services, QObject* parent)
    : QObject(parent), host_(&host), services_(std::move(services)) {
  ui::FeatureHost* h = &host;
  services_.copy = [h](const std::string& text, const std::string& notice) { h->copy(text, notice.c_str()); };
  services_.feature_rows = [h] { return feature_rows(*h); };
  if (!services_.key_map) services_.key_map = host.key_map();
  // The window's settings service writes the settings; without one, what the workspace was given.
  if (settings::SettingsService* svc = host.services().settings)
    services_.change_settings = [svc](const std::function<void(Settings&)>& change) { svc->update(change); };
  else if (Workspace* ws = host.workspace(); ws && ws->services().change_settings)
    services_.change_settings = ws->services().change_settings;
}

PaletteOverlay::~PaletteOverlay() = default;

void PaletteOverlay::open(PalettePage page) {
  auto* made = new CommandPalette(host_->workspace(), std::move(page), services_);
  QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
  // The palette never closes itself: whatever it is done with, the host closes it.
  connect(made, &CommandPalette::dismissed, this, &PaletteOverlay::close);
  palette_.reset(made);
  // The host shows first, so the query input it then receives can take the keys.
  host_->refresh();
  emit paletteChanged();
}

void PaletteOverlay::openPage(const QString& page) {
  using Kind = PalettePage::Kind;
  Kind kind = Kind::Root;
  if (page == QLatin1String("theme"))
    kind = Kind::Theme;
  else if (page == QLatin1String("new-thread"))
    kind = Kind::NewThread;
  else if (page == QLatin1String("new-project"))
    kind = Kind::Sources;  // no linked machines here: this machine's sources
  open(PalettePage::of(kind));
}

void PaletteOverlay::close() {
  if (!palette_) return;
  palette_.reset();
  emit paletteChanged();
  host_->refresh();
}

void PaletteOverlay::toggle() {
  if (palette_)
    close();
  else
    openPage(QStringLiteral("main"));
}

FeatureRows feature_rows(ui::FeatureHost& host) {
  FeatureRows out;
  ui::FeatureHost* h = &host;
  for (ui::CommandRow& c : host.commands()) {
    PaletteItem row(c.group, c.label, PaletteIcon{c.icon, {}, {}, 0});
    row.label_suffix = c.label_suffix;
    if (c.detail) row.with_detail(*c.detail);
    for (auto& k : c.keywords) row.with_keyword(std::move(k));
    if (c.action) row.shortcut = host.shortcut_label(*c.action);
    auto run = c.run;
    const auto action = c.action;
    row.action = PaletteAction::of([h, run, action](Workspace&, const PaletteServices&) {
      if (run)
        run();
      else if (action)
        h->trigger(*action);
    });
    (c.needs_query ? out.search : out.actions).push_back(std::move(row));
  }
  return out;
}

}  // namespace qc::palette
