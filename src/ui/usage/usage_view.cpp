#include "ui/usage/usage_view.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "jobs/jobs.h"
#include "toolkit/qstrings.h"
#include "usage/collect.h"
#include "usage/usage_range.h"

namespace qc::ui::usage {

using toolkit::qs;

using ::qc::usage::UsageReport;
using ::qc::usage::UsageSources;

namespace {

QVariantList choices(std::initializer_list<const char*> labels) {
  QVariantList out;
  int value = 0;
  for (const char* label : labels) out.push_back(QVariantMap{{"value", value++}, {"label", QString::fromUtf8(label)}});
  return out;
}

// A collection that fails as a whole still ends, with its failure as the report's one error:
// the page would otherwise wait on "Reading" for good.
UsageReport guarded_collect(const UsageViewServices& services, const UsageSources& sources, clock::UtcTime since) {
  std::string failure;
  try {
    return services.collect(sources, since);
  } catch (const std::exception& e) {
    failure = std::string("The usage could not be read: ") + e.what();
  } catch (...) {
    failure = "The usage could not be read.";
  }
  UsageReport report;
  report.errors.push_back(std::move(failure));
  const clock::UtcTime now = ::qc::usage::utc_now();
  report.generated_offset = clock::local_offset_at(now.seconds);
  report.generated_at = clock::shift_to_local(now, report.generated_offset);
  return report;
}

}  // namespace

UsageView::UsageView(UsageViewServices services, QObject* parent) : QObject(parent), services_(std::move(services)) {
  if (!services_.now) services_.now = ::qc::usage::utc_now;
  if (!services_.collect && services_.jobs)
    services_.collect = [jobs = services_.jobs](const UsageSources& s, clock::UtcTime since) {
      return ::qc::usage::collect_usage(s, since, *jobs);
    };
  if (!services_.collect) services_.collect = [](const UsageSources&, clock::UtcTime) { return UsageReport{}; };
}

UsageView::~UsageView() = default;

void UsageView::set_palette_object(QObject* object) {
  if (palette_.set_object(object)) emit changed();
}

// ---- loading ----

void UsageView::load(UsageSources sources) {
  sources_ = sources;
  loading_ = true;
  const clock::UtcTime since = ::qc::usage::usage_range_start(UsageRange::Last90Days, services_.now());
  // Each load reports to a receiver of its own; the one it replaces goes, and with it its report.
  delete load_task_.data();
  auto* task = new QObject(this);
  load_task_ = task;
  auto work = [services = services_, sources = std::move(sources), since] { return guarded_collect(services, sources, since); };
  auto done = [this, task](UsageReport report) {
    if (load_task_ != task) return;
    load_task_ = nullptr;
    task->deleteLater();
    apply_report(std::move(report));
  };
  emit changed();
  if (services_.jobs)
    services_.jobs->run_long("usage-load", task, std::move(work), std::move(done));
  else
    done(work());
}

void UsageView::reload() {
  if (sources_) load(*sources_);
}

void UsageView::apply_report(UsageReport report) {
  loading_ = false;
  if (source_) {
    const auto labels = report_sources(report);
    if (std::find(labels.begin(), labels.end(), *source_) == labels.end()) source_.reset();
  }
  report_ = std::make_shared<const UsageReport>(std::move(report));
  drop_summary();
  emit changed();
}

void UsageView::set_limits(std::vector<PlanLimitGroup> limits) {
  limits_ = std::move(limits);
  emit changed();
}

std::vector<std::string> UsageView::report_sources(const UsageReport& report) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (const auto& b : report.rows)
    if (seen.insert(b.source).second) out.push_back(b.source);
  return out;
}

// ---- controls ----

void UsageView::setTab(int tab) {
  if (tab < 0 || tab > 2) return;
  tab_ = UsageTab(tab);
  chart_.reset();  // the summary holds both metrics
  emit changed();
  emit chartChanged();
}

void UsageView::setRange(int range) {
  if (range < 0 || range > 3) return;
  range_ = UsageRange(range);
  drop_summary();
  emit changed();
}

void UsageView::setBreakdown(int breakdown) {
  if (breakdown < 0 || breakdown > 1) return;
  breakdown_ = UsageBreakdown(breakdown);
  emit changed();
}

void UsageView::chooseProvider(int index) {
  if (index <= 0) {
    set_source(std::nullopt);
    return;
  }
  const auto labels = report_ ? report_sources(*report_) : std::vector<std::string>();
  if (std::size_t(index) <= labels.size()) set_source(labels[std::size_t(index) - 1]);
}

void UsageView::set_source(std::optional<std::string> source) {
  source_ = std::move(source);
  drop_summary();
  emit changed();
}

void UsageView::drop_summary() {
  summary_.reset();
  chart_.reset();
  hovered_.reset();
  emit chartChanged();
}

// ---- the summary and the chart ----

const UsageSummary& UsageView::summary() const {
  if (!summary_) {
    static const UsageReport kEmpty;
    const clock::UtcTime now = services_.now();
    const clock::LocalDateTime local = clock::shift_to_local(now, clock::local_offset_at(now.seconds));
    summary_ = std::make_shared<const UsageSummary>(
        ::qc::usage::summarize_usage(report_ ? *report_ : kEmpty, range_, source_, local));
  }
  return *summary_;
}

const ChartData& UsageView::chart() const {
  if (!chart_) chart_ = chart_data(summary(), tab_, range_);
  return *chart_;
}

void UsageView::setChartSize(qreal width, qreal height) {
  if (width == chart_width_ && height == chart_height_) return;
  chart_width_ = width;
  chart_height_ = height;
  emit chartChanged();
}

void UsageView::hoverChart(qreal x) {
  const int count = chart_point_count();
  if (count == 0 || chart_width_ <= 0) return;
  const int slot = count == 1 ? 0 : std::clamp(int(std::lround(x / chart_width_ * (count - 1))), 0, count - 1);
  if (hovered_ == slot) return;
  hovered_ = slot;
  emit chartChanged();
}

void UsageView::leaveChart() {
  if (!hovered_) return;
  hovered_.reset();
  emit chartChanged();
}

int UsageView::chart_point_count() const { return int(summary().chart_slots.size()); }

QList<QPointF> UsageView::chart_line() const {
  QList<QPointF> points;
  const ChartData& d = chart();
  const std::size_t n = d.values.size();
  for (std::size_t i = 0; i < n; ++i) {
    const double x = n > 1 ? chart_width_ * double(i) / double(n - 1) : chart_width_ / 2;
    const double y = chart_height_ - (d.top > 0 ? d.values[i] / d.top : 0) * chart_height_;
    points.push_back({x, y});
  }
  return points;
}

QList<QPointF> UsageView::chart_area() const {
  QList<QPointF> points = chart_line();
  if (points.isEmpty()) return points;
  points.push_back({points.back().x(), chart_height_});
  points.push_back({points.front().x(), chart_height_});
  points.push_back(points.front());
  return points;
}

QList<UsageChartLabel> UsageView::chart_y_ticks() const { return chart().y_ticks; }
QList<UsageChartLabel> UsageView::chart_x_labels() const { return chart().x_labels; }

QPointF UsageView::hovered_point() const {
  if (!hovered_) return {};
  const auto line = chart_line();
  return *hovered_ < line.size() ? line[*hovered_] : QPointF();
}

QString UsageView::hover_title() const {
  if (!hovered_) return {};
  return qs(summary().chart_slots[std::size_t(*hovered_)].title);
}

QString UsageView::hover_value() const {
  if (!hovered_) return {};
  return qs(format_value(tab_, chart().values[std::size_t(*hovered_)]));
}

// ---- the header ----

QString UsageView::updated_text() const {
  if (loading_ || !report_) return {};
  return QStringLiteral("Updated ") + qs(clock::format_local(report_->generated_at, "%H:%M"));
}

QString UsageView::provider_label() const { return source_ ? qs(*source_) : QStringLiteral("All providers"); }

QList<ProviderMenuEntry> UsageView::provider_menu() const {
  QList<ProviderMenuEntry> menu{{QStringLiteral("All providers"), !source_, false}};
  if (!report_) return menu;
  const auto labels = report_sources(*report_);
  for (std::size_t i = 0; i < labels.size(); ++i) menu.push_back({qs(labels[i]), source_ == labels[i], i == 0});
  return menu;
}

QVariantList UsageView::tab_choices() const { return choices({"Cost", "Tokens", "Limits"}); }
QVariantList UsageView::range_choices() const { return choices({"Past 24h", "7 days", "30 days", "90 days"}); }
QVariantList UsageView::breakdown_choices() const { return choices({"Model", "Day"}); }

QStringList UsageView::problems() const {
  QStringList out;
  if (!report_ || tab_ == UsageTab::Limits) return out;
  for (const auto& e : report_->errors) out << qs(e);
  return out;
}

// ---- the body ----

QString UsageView::body_note() const {
  if (report_) return {};
  return loading_ ? QStringLiteral("Reading the session logs…") : QStringLiteral("Nothing read yet.");
}

QString UsageView::headline_caption() const { return report_ ? summary_card(summary(), tab_, range_, palette()).caption : QString(); }
QString UsageView::headline_value() const { return report_ ? summary_card(summary(), tab_, range_, palette()).value : QString(); }
QString UsageView::headline_subtitle() const {
  return report_ ? summary_card(summary(), tab_, range_, palette()).subtitle : QString();
}
QList<UsageSourceRow> UsageView::source_rows() const {
  return report_ ? summary_card(summary(), tab_, range_, palette()).sources : QList<UsageSourceRow>();
}
QList<UsageTile> UsageView::totals() const { return report_ ? totals_tiles(summary(), tab_) : QList<UsageTile>(); }
QString UsageView::composition_title() const { return composition(summary(), tab_, palette()).title; }
QList<UsageTypeShare> UsageView::segments() const {
  return report_ ? composition(summary(), tab_, palette()).segments : QList<UsageTypeShare>();
}
QList<UsageTypeShare> UsageView::legend() const {
  return report_ ? composition(summary(), tab_, palette()).legend : QList<UsageTypeShare>();
}
QString UsageView::breakdown_column() const {
  return breakdown_ == UsageBreakdown::Model ? QStringLiteral("Model") : QStringLiteral("Day");
}
QList<UsageBreakdownRow> UsageView::breakdown_rows() const {
  return report_ ? usage::breakdown_rows(summary(), tab_, breakdown_) : QList<UsageBreakdownRow>();
}
QString UsageView::chart_title() const { return qs(usage::chart_title(tab_, range_)); }
QString UsageView::range_label() const { return qs(usage::range_label(range_)); }

QList<PlanLimitCardView> UsageView::limit_cards() const {
  QList<PlanLimitCardView> cards;
  const clock::UtcTime now = services_.now();
  for (const auto& g : limits_) cards.push_back(plan_limit_card(g, now, palette()));
  return cards;
}

}  // namespace qc::ui::usage
