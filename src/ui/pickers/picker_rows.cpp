#include "ui/pickers/picker_rows.h"
#include "toolkit/qstrings.h"

namespace qc::pickers {
namespace {
using toolkit::qs;


QString tint_of(Provider kind) { return kind == Provider::Claude ? qs(std::string(kClaudeMarkColor)) : QString(); }

}  // namespace

QList<RailButtonView> rail_button_views(const std::vector<RailButton>& rail) {
  QList<RailButtonView> out;
  for (const auto& b : rail)
    out.push_back({qs(b.id), qs(b.tooltip), qs(b.badge), qs(provider_icon_path(b.kind)), tint_of(b.kind),
                   b.id == kFavoritesRail, b.selected});
  return out;
}

QList<ModelRowView> model_row_views(const std::vector<PickerRow>& rows) {
  QList<ModelRowView> out;
  out.reserve(static_cast<qsizetype>(rows.size()));
  for (const auto& r : rows) {
    ModelRowView v;
    v.key = qs(r.key);
    v.name = qs(r.entry.display_name);
    v.caption = qs(r.caption);
    v.icon = qs(provider_icon_path(r.entry.kind));
    v.icon_tint = tint_of(r.entry.kind);
    v.keycap = r.number >= 1 && r.number <= 9 ? QStringLiteral("Ctrl+%1").arg(r.number) : QString();
    v.is_new = r.is_new;
    v.current = r.current;
    v.locked = r.locked;
    v.starred = r.starred;
    v.star_icon = r.starred ? QStringLiteral("icons/star-fill.svg") : QStringLiteral("icons/star.svg");
    v.star_tooltip = r.starred ? QStringLiteral("Remove from favorites") : QStringLiteral("Add to favorites");
    out.push_back(std::move(v));
  }
  return out;
}

QList<OptionRowView> access_row_views(const std::vector<AccessRow>& rows) {
  QList<OptionRowView> out;
  for (const auto& r : rows)
    out.push_back({qs(r.id), qs(r.icon), qs(r.label), qs(r.description), QString(), r.disabled, r.selected});
  return out;
}

QList<OptionRowView> reasoning_row_views(const std::vector<ReasoningRow>& rows) {
  QList<OptionRowView> out;
  for (const auto& r : rows)
    out.push_back({qs("reasoning-" + std::string(wire_name(r.choice))), QString(), qs(r.label), qs(r.description),
                   r.is_default ? QStringLiteral("Default") : QString(), false, r.selected});
  return out;
}

QString legacy_count_text(std::size_t count) { return QStringLiteral("%1 models").arg(count); }

}  // namespace qc::pickers
