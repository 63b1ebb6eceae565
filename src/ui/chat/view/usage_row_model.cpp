// The usage row and its popover: the plan limits of the chosen source for the thread's
// provider instance, the context and speed, and the rows that choose the source.
#include "ui/chat/view/usage_row_model.h"

#include <cmath>

#include "catalog/catalog.h"
#include "catalog/plan_limits.h"
#include "session/session.h"
#include "ui/chat/composer/formats.h"
#include "ui/chat/view/chat_view.h"
#include "ui/chat/view/usage_popover.h"
#include "ui/metal/qcolor_convert.h"
#include "usage/usage_bar_service.h"

namespace qc::chat {
namespace {

clock::UtcTime utc_from_ms(std::uint64_t ms) {
  return {static_cast<std::int64_t>(ms / 1000), static_cast<std::uint32_t>(ms % 1000 * 1'000'000)};
}

}  // namespace

UsageRowModel::UsageRowModel(ChatView& view) : view_(view) {}

UsageRowModel::~UsageRowModel() { disconnect(usage_bar_conn_); }

void UsageRowModel::set_usage_bar(usage::UsageBarService* usage_bar) {
  if (usage_bar_ == usage_bar) return;
  disconnect(usage_bar_conn_);
  usage_bar_ = usage_bar;
  if (usage_bar_)
    usage_bar_conn_ = connect(usage_bar_, &usage::UsageBarService::changed, this, [this] { view_.notify(); });
  view_.notify();
}

UsageLine UsageRowModel::line() const {
  UsageLine m;
  const Settings s = view_.settings();
  const Session* session = view_.session();
  m.shown = s.usage_bar != UsageBar::Off;
  if (s.usage_bar == UsageBar::Off || !session) return m;
  const QString word = s.usage_bar == UsageBar::Codex ? QStringLiteral("Codex") : QStringLiteral("Claude");
  const UsageBarView bar = usage_bar_view(s.usage_bar, plan_limit_rows(s.usage_bar));
  for (const LimitChip& c : bar.chips)
    m.chips.push_back({QString::fromStdString(c.label), c.fraction, QString::fromStdString(c.percent),
                       metal::to_qcolor(usage_severity_color(view_.palette(), c.severity))});
  m.limits_label = QString::fromStdString(bar.text);
  if (view_.open_popover() != ComposerPopover::Usage)
    m.limits_tooltip = QStringLiteral("%1 plan limits · click for details").arg(word);
  const auto context = context_metric_text(session->context_tokens, session->context_window);
  if (context) m.context_label = QStringLiteral("%1 context").arg(QString::fromStdString(*context));
  if (session->output_rate)
    m.speed_label = QStringLiteral("%1 tok/s").arg(static_cast<long long>(std::nearbyint(*session->output_rate)));
  m.separator = !m.context_label.isEmpty() && !m.speed_label.isEmpty();
  return m;
}

UsagePanel UsageRowModel::panel() const {
  const Settings s = view_.settings();
  if (s.usage_bar == UsageBar::Off || !view_.session() || view_.open_popover() != ComposerPopover::Usage) return {};
  const UsagePopover p = usage_popover(s.usage_bar, plan_limit_rows(s.usage_bar), utc_from_ms(view_.now_ms()));
  return usage_panel_view(p, view_.palette());
}

void UsageRowModel::chooseUsageRow(const QString& id) {
  std::optional<UsageBar> value;
  if (id == QLatin1String("usage-source-Claude")) value = UsageBar::Claude;
  if (id == QLatin1String("usage-source-Codex")) value = UsageBar::Codex;
  if (id == QLatin1String("usage-bar-hide")) value = UsageBar::Off;
  if (!value) return;
  view_.write_settings([&](Settings& s) { s.usage_bar = *value; });
  if (*value != UsageBar::Off && usage_bar_) usage_bar_->refresh();
  view_.close_popover(ComposerPopover::Usage);
  view_.notify();
}

catalog::PlanLimitRows UsageRowModel::plan_limit_rows(UsageBar source) const {
  const catalog::Catalog* catalog = view_.catalog();
  const Session* session = view_.session();
  // Without a catalog nothing has answered yet.
  if (!catalog && source == UsageBar::Claude) return {catalog::PlanLimitRows::Pending{}};
  static const std::vector<catalog::CatalogEntry> kNone;
  const std::optional<catalog::UsageBarState> none;
  return catalog::plan_limit_rows(source, session ? session->instance : std::string(),
                                  catalog ? catalog->entries() : kNone, usage_bar_ ? usage_bar_->state() : none);
}

}  // namespace qc::chat
