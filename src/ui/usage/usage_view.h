#pragma once
// The usage page: what the agents used and cost over a range, for all sources or one, and the
// plan limits of the Claude accounts. It loads a report in the background whenever the settings
// window shows it, keeps the last one and cuts the chosen range from it; QML lays it out.
#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtQml/qqml.h>

#include <functional>
#include <memory>
#include <optional>

#include "ui/metal/palette_link.h"
#include "ui/usage/usage_page.h"
#include "usage/usage_records.h"

namespace qc::jobs {
class Jobs;
}

namespace qc::ui::usage {

struct UsageViewServices {
  jobs::Jobs* jobs = nullptr;  // none: a load collects at once, on this thread
  // The collection (the real one by default, over `jobs`).
  std::function<::qc::usage::UsageReport(const ::qc::usage::UsageSources&, clock::UtcTime since)> collect;
  std::function<clock::UtcTime()> now;  // the wall clock
};

class UsageView : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the settings window")
  Q_PROPERTY(QObject* palette READ palette_object WRITE set_palette_object NOTIFY changed)
  // Header
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(QString updatedText READ updated_text NOTIFY changed)
  Q_PROPERTY(bool refreshEnabled READ refresh_enabled NOTIFY changed)
  Q_PROPERTY(QString providerLabel READ provider_label NOTIFY changed)
  Q_PROPERTY(QList<qc::ui::usage::ProviderMenuEntry> providerMenu READ provider_menu NOTIFY changed)
  Q_PROPERTY(int tab READ tab NOTIFY changed)
  Q_PROPERTY(int range READ range NOTIFY changed)
  Q_PROPERTY(int breakdown READ breakdown NOTIFY changed)
  Q_PROPERTY(QVariantList tabChoices READ tab_choices CONSTANT)
  Q_PROPERTY(QVariantList rangeChoices READ range_choices CONSTANT)
  Q_PROPERTY(QVariantList breakdownChoices READ breakdown_choices CONSTANT)
  Q_PROPERTY(QStringList problems READ problems NOTIFY changed)
  // Body of the Cost and Tokens tabs
  Q_PROPERTY(bool hasReport READ has_report NOTIFY changed)
  Q_PROPERTY(QString bodyNote READ body_note NOTIFY changed)
  Q_PROPERTY(QString headlineCaption READ headline_caption NOTIFY changed)
  Q_PROPERTY(QString headlineValue READ headline_value NOTIFY changed)
  Q_PROPERTY(QString headlineSubtitle READ headline_subtitle NOTIFY changed)
  Q_PROPERTY(QList<qc::ui::usage::UsageSourceRow> sourceRows READ source_rows NOTIFY changed)
  Q_PROPERTY(QList<qc::ui::usage::UsageTile> totals READ totals NOTIFY changed)
  Q_PROPERTY(QString compositionTitle READ composition_title NOTIFY changed)
  Q_PROPERTY(QList<qc::ui::usage::UsageTypeShare> segments READ segments NOTIFY changed)
  Q_PROPERTY(QList<qc::ui::usage::UsageTypeShare> legend READ legend NOTIFY changed)
  Q_PROPERTY(QString breakdownColumn READ breakdown_column NOTIFY changed)
  Q_PROPERTY(QList<qc::ui::usage::UsageBreakdownRow> breakdownRows READ breakdown_rows NOTIFY changed)
  // The chart
  Q_PROPERTY(QString chartTitle READ chart_title NOTIFY changed)
  Q_PROPERTY(QString rangeLabel READ range_label NOTIFY changed)
  Q_PROPERTY(int chartPointCount READ chart_point_count NOTIFY changed)
  Q_PROPERTY(QList<QPointF> chartLine READ chart_line NOTIFY chartChanged)
  Q_PROPERTY(QList<QPointF> chartArea READ chart_area NOTIFY chartChanged)
  Q_PROPERTY(QList<qc::ui::usage::UsageChartLabel> chartYTicks READ chart_y_ticks NOTIFY changed)
  Q_PROPERTY(QList<qc::ui::usage::UsageChartLabel> chartXLabels READ chart_x_labels NOTIFY changed)
  Q_PROPERTY(int hoveredSlot READ hovered_slot NOTIFY chartChanged)
  Q_PROPERTY(QPointF hoveredPoint READ hovered_point NOTIFY chartChanged)
  Q_PROPERTY(QString hoverTitle READ hover_title NOTIFY chartChanged)
  Q_PROPERTY(QString hoverValue READ hover_value NOTIFY chartChanged)
  // The Limits tab
  Q_PROPERTY(QList<qc::ui::usage::PlanLimitCardView> limitCards READ limit_cards NOTIFY changed)

 public:
  explicit UsageView(UsageViewServices services, QObject* parent = nullptr);
  ~UsageView() override;

  // Stores the sources and starts a collection of the last 90 days; a load already under way is
  // replaced and its report never applied.
  void load(::qc::usage::UsageSources sources);
  // Loads the last sources again; nothing before the first load.
  Q_INVOKABLE void reload();
  // The completion of a load.
  void apply_report(::qc::usage::UsageReport report);
  // The plan-limit groups the settings window gathers from the catalog.
  void set_limits(std::vector<PlanLimitGroup> limits);

  Q_INVOKABLE void setTab(int tab);
  Q_INVOKABLE void setRange(int range);
  Q_INVOKABLE void setBreakdown(int breakdown);
  // An entry of the provider menu: 0 all providers, then the report's sources in order.
  Q_INVOKABLE void chooseProvider(int index);
  void set_source(std::optional<std::string> source);

  // The chart's plot area in pixels, and the pointer over it (none: it left).
  Q_INVOKABLE void setChartSize(qreal width, qreal height);
  Q_INVOKABLE void hoverChart(qreal x);
  Q_INVOKABLE void leaveChart();

  // ---- what QML shows ----
  bool loading() const { return loading_; }
  QString updated_text() const;
  bool refresh_enabled() const { return !loading_ && sources_.has_value(); }
  QString provider_label() const;
  QList<ProviderMenuEntry> provider_menu() const;
  int tab() const { return int(tab_); }
  int range() const { return int(range_); }
  int breakdown() const { return int(breakdown_); }
  QVariantList tab_choices() const;
  QVariantList range_choices() const;
  QVariantList breakdown_choices() const;
  QStringList problems() const;
  bool has_report() const { return report_ != nullptr; }
  QString body_note() const;
  QString headline_caption() const;
  QString headline_value() const;
  QString headline_subtitle() const;
  QList<UsageSourceRow> source_rows() const;
  QList<UsageTile> totals() const;
  QString composition_title() const;
  QList<UsageTypeShare> segments() const;
  QList<UsageTypeShare> legend() const;
  QString breakdown_column() const;
  QList<UsageBreakdownRow> breakdown_rows() const;
  QString chart_title() const;
  QString range_label() const;
  int chart_point_count() const;
  QList<QPointF> chart_line() const;
  QList<QPointF> chart_area() const;
  QList<UsageChartLabel> chart_y_ticks() const;
  QList<UsageChartLabel> chart_x_labels() const;
  int hovered_slot() const { return hovered_.value_or(-1); }
  QPointF hovered_point() const;
  QString hover_title() const;
  QString hover_value() const;
  QList<PlanLimitCardView> limit_cards() const;

  // The report's source labels in the order they first appear.
  static std::vector<std::string> report_sources(const ::qc::usage::UsageReport& report);
  const std::optional<std::string>& source() const { return source_; }
  const ::qc::usage::UsageReport* report() const { return report_.get(); }
  // The cached summary for the range and source, computed when missing.
  const UsageSummary& summary() const;
  bool summary_cached() const { return summary_ != nullptr; }

  QObject* palette_object() const { return palette_.object(); }
  void set_palette_object(QObject* object);

 signals:
  void changed();
  void chartChanged();

 private:
  const metal::Palette& palette() const { return palette_.palette(); }
  const ChartData& chart() const;
  void drop_summary();

  UsageViewServices services_;
  std::vector<PlanLimitGroup> limits_;
  std::optional<::qc::usage::UsageSources> sources_;
  std::optional<std::string> source_;
  QPointer<QObject> load_task_;  // the receiver of the running load's report
  std::shared_ptr<const ::qc::usage::UsageReport> report_;
  mutable std::shared_ptr<const UsageSummary> summary_;
  mutable std::optional<ChartData> chart_;
  bool loading_ = false;
  UsageBreakdown breakdown_ = UsageBreakdown::Model;
  UsageTab tab_ = UsageTab::Tokens;
  UsageRange range_ = UsageRange::Last30Days;
  qreal chart_width_ = 0, chart_height_ = 0;
  std::optional<int> hovered_;
  metal::PaletteLink palette_{this, [this] { emit changed(); }};
};

}  // namespace qc::ui::usage
