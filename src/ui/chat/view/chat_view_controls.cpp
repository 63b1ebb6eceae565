// What the composer card draws: its form, the controls row and its overflow, the footer, the
// usage row, the status line, the attachment chips, the completion menu and the plain rows.
#include <QDateTime>
#include <QLocale>

#include <cmath>

#include "catalog/catalog.h"
#include "catalog/plan_limits.h"
#include "session/session.h"
#include "session/thread_commands.h"
#include "text/white_space.h"
#include "ui/chat/composer/composer_keys.h"
#include "ui/chat/composer/context_menu.h"
#include "ui/chat/composer/formats.h"
#include "ui/chat/view/chat_view.h"
#include "ui/chat/view/command_menu_rows.h"
#include "ui/chat/view/day_time.h"
#include "ui/chat/view/usage_popover.h"

namespace qc::chat {

bool ChatView::approval_waiting() const { return facts().approval_waiting(); }
bool ChatView::question_pending() const { return facts().question.has_value(); }

bool ChatView::collapsed() const {
  // The dock is not drawn here yet; a pending request or a queue counts as its content.
  const bool dock_shows = session_ && (!session_->queue.empty() || facts().approval || facts().question);
  return has_items() && composer_collapsed_ && !dock_shows;
}

int ChatView::min_rows() const {
  if (collapsed()) return 1;
  return approval_waiting() ? 2 : 3;
}

int ChatView::max_width() const {
  switch (settings_().chat_width) {
    case ChatWidth::Comfortable: return 736;
    case ChatWidth::Wide: return 1152;
    case ChatWidth::Full: return 100000;
  }
  return 736;
}

bool ChatView::fold_turns() const { return settings_().fold_turns; }
bool ChatView::show_costs() const { return settings_().show_costs; }

void ChatView::set_controls_width(qreal width) {
  // Within half a pixel the next frame would lay out the same: no loop between the two.
  if (std::abs(width - controls_width_) <= 0.5) return;
  controls_width_ = width;
  notify();
}

void ChatView::set_scrolled_away(bool away) {
  if (away && !scrolled_away_ && text::is_blank(composer_text()) && attachments_.empty() &&
      settings_().collapse_composer)
    composer_collapsed_ = true;
  scrolled_away_ = away;
  notify();
}

void ChatView::expandComposer() {
  composer_collapsed_ = false;
  emit focusComposer();
  notify();
}

namespace {

struct ControlFacts {
  std::string model_label;
  std::optional<std::string> reasoning_text;
  int access = 4;
  bool plan_toggle = false;
  bool plan_active = false;
};

}  // namespace

static ControlFacts control_facts(const Session& s, const std::optional<catalog::ModelEntry>& entry, bool plan_setting) {
  ControlFacts f;
  f.model_label = entry ? entry->display_name : s.model.value_or("Choose model");
  const auto levels = reasoning_levels(s.provider, entry, s.thinking_levels);
  const bool fast = entry && entry->fast_mode;
  f.reasoning_text = reasoning_chip_text(levels, fast, s.fast_mode, reasoning_label(s.provider, s.reasoning, entry));
  f.access = access_index(s.provider, s.permission_mode, s.mode_before_plan);
  f.plan_toggle = s.provider == Provider::Claude && plan_setting;
  f.plan_active = s.permission_mode == PermissionMode::Plan;
  return f;
}

ControlsFit ChatView::controls_fit() const {
  if (!session_) return {};
  const ComposerFacts cf = facts();
  const Settings s = settings_();
  const ControlFacts f = control_facts(*session_, model_entry(), s.plan_mode);
  ControlsFitInput in;
  in.controls_width = static_cast<float>(controls_width_);
  in.reserved = reserved_controls_width(s.context_meter, cf.question.has_value(), cf.question_index,
                                        cf.approval && cf.plan_approval);
  in.model_chars = label_chars(f.model_label);
  if (f.reasoning_text) in.reasoning_chars = label_chars(*f.reasoning_text);
  in.access_chars = label_chars(access_look(f.access).label);
  in.plan_toggle = f.plan_toggle;
  return fit_controls(in);
}

QVariantMap ChatView::controls() const {
  QVariantMap m;
  m[QStringLiteral("noProvider")] = !provider_enabled();
  if (!session_) return m;
  const ControlFacts f = control_facts(*session_, model_entry(), settings_().plan_mode);
  const ControlsFit fit = controls_fit();
  const AccessLook& look = access_look(f.access);
  const QString model = QString::fromStdString(f.model_label);
  m[QStringLiteral("modelLabel")] = model;
  m[QStringLiteral("modelTooltip")] = QStringLiteral("%1 · Ctrl+Shift+M").arg(model);
  m[QStringLiteral("provider")] = QString::fromUtf8(wire_name(session_->provider).data());
  m[QStringLiteral("reasoningShown")] = f.reasoning_text.has_value() && !fit.reasoning_folded;
  m[QStringLiteral("reasoningText")] = QString::fromStdString(f.reasoning_text.value_or(""));
  m[QStringLiteral("reasoningCompact")] = fit.reasoning_compact;
  m[QStringLiteral("accessShown")] = !fit.access_folded;
  m[QStringLiteral("accessLabel")] = QString::fromUtf8(look.label);
  m[QStringLiteral("accessIcon")] = QString::fromUtf8(look.icon);
  m[QStringLiteral("accessTooltip")] = QString::fromUtf8(look.tooltip);
  m[QStringLiteral("accessCompact")] = fit.access_compact;
  m[QStringLiteral("planShown")] = f.plan_toggle && !fit.access_folded;
  m[QStringLiteral("planActive")] = f.plan_active;
  m[QStringLiteral("planLabel")] = f.plan_active ? QStringLiteral("Plan") : QStringLiteral("Build");
  m[QStringLiteral("planIcon")] = f.plan_active ? QStringLiteral("icons/pencil-ruler.svg") : QStringLiteral("icons/bot.svg");
  m[QStringLiteral("planTooltip")] = f.plan_active ? QStringLiteral("Plan mode — click to return to normal build mode")
                                                   : QStringLiteral("Default mode — click to enter plan mode");
  m[QStringLiteral("overflow")] = fit.overflow();
  m[QStringLiteral("reasoningFolded")] = fit.reasoning_folded;
  m[QStringLiteral("accessFolded")] = fit.access_folded;
  return m;
}

QVariantList ChatView::overflow_rows() const {
  QVariantList rows;
  if (!session_) return rows;
  const ControlsFit fit = controls_fit();
  auto heading = [&](const char* text) {
    rows.push_back(QVariantMap{{"kind", "heading"}, {"label", QString::fromUtf8(text)}});
  };
  auto option = [&](const QString& id, const char* text, bool selected) {
    rows.push_back(QVariantMap{{"kind", "option"}, {"id", id}, {"label", QString::fromUtf8(text)}, {"selected", selected}});
  };
  auto separator = [&] { rows.push_back(QVariantMap{{"kind", "separator"}}); };
  const bool plan = session_->permission_mode == PermissionMode::Plan;
  const bool claude = session_->provider == Provider::Claude;
  if (fit.reasoning_folded) {
    rows.push_back(QVariantMap{{"kind", "reasoning"}});
    separator();
  }
  if (fit.access_folded && claude && settings_().plan_mode) {
    heading("Mode");
    option(QStringLiteral("mode-chat"), "Chat", !plan);
    option(QStringLiteral("mode-plan"), "Plan", plan);
    separator();
  }
  heading("Access");
  const PermissionMode selected =
      !claude ? PermissionMode::BypassPermissions : (plan ? session_->mode_before_plan : session_->permission_mode);
  struct Row {
    PermissionMode mode;
    const char* text;
  };
  static const Row all[] = {{PermissionMode::Default, "Supervised"},
                            {PermissionMode::AcceptEdits, "Auto-accept edits"},
                            {PermissionMode::Auto, "Auto"},
                            {PermissionMode::BypassPermissions, "Full access"}};
  for (const auto& r : all) {
    if (!claude && r.mode != PermissionMode::BypassPermissions) continue;
    option(QStringLiteral("overflow-access-") + QString::fromUtf8(wire_name(r.mode).data()), r.text, r.mode == selected);
  }
  return rows;
}

QVariantMap ChatView::footer() const {
  QVariantMap m;
  const Settings s = settings_();
  const ComposerFacts f = facts();
  const bool has_content = !text::is_blank(composer_text()) || !attachments_.empty();
  const bool working = session_ && session_->status == SessionStatus::Working;
  m[QStringLiteral("attachShown")] = !f.question;
  m[QStringLiteral("contextMeter")] = s.context_meter;
  const bool stop = working && !has_content && !editing_queued_;
  m[QStringLiteral("stopShown")] = stop;
  m[QStringLiteral("working")] = working;
  m[QStringLiteral("sendEnabled")] = has_content;
  m[QStringLiteral("planButtons")] = f.approval && f.plan_approval && !f.question;
  m[QStringLiteral("planRefine")] = has_content;
  QString icon = QStringLiteral("icons/arrow-up.svg"), tip = QStringLiteral("Submit message");
  if (editing_queued_) {
    icon = QStringLiteral("icons/check.svg");
    tip = QStringLiteral("Update queued message");
  } else if (session_ && session_->preparing) {
    icon = QStringLiteral("icons/loader-circle.svg");
    tip = QStringLiteral("Preparing worktree");
  } else if (working) {
    const bool steer = s.follow_up == FollowUp::Steer;
    icon = steer ? QStringLiteral("icons/corner-up-right.svg") : QStringLiteral("icons/list-plus.svg");
    const QString alt = send_key_has_modifier(s.send_shortcut, composer_text()) ? QStringLiteral("Ctrl+Shift+Enter")
                                                                               : QStringLiteral("Ctrl+Enter");
    tip = QStringLiteral("Click to %1, Ctrl-click or %2 to %3")
              .arg(steer ? "steer" : "queue", alt, steer ? "queue" : "steer");
  }
  // A multi-question prompt: previous and next or submit, in place of send.
  m[QStringLiteral("questionButtons")] = false;
  if (f.question && session_ && *f.question < session_->items.size())
    if (const auto* tool = session_->items[*f.question].as<item::Tool>(); tool && tool->questions) {
      const QuestionSet& set = *tool->questions;
      const std::size_t n = set.questions.size(), i = std::min(set.shown, n ? n - 1 : 0);
      const bool narrow = controls_width_ > 0 && controls_width_ < 620;
      const bool last = i + 1 >= n;
      auto answered = [&](std::size_t q) {
        return q < n && (!text::is_blank(set.typed[q]) || !set.chosen[q].empty());
      };
      bool all = true;
      for (std::size_t q = 0; q < n; ++q) all = all && answered(q);
      m[QStringLiteral("questionButtons")] = true;
      m[QStringLiteral("questionPrevious")] = i > 0;
      m[QStringLiteral("questionNarrow")] = narrow;
      m[QStringLiteral("advanceLabel")] = !last       ? (narrow ? "Next" : "Next question")
                                          : narrow    ? "Submit"
                                          : i == 0    ? "Submit answer"
                                                      : "Submit answers";
      m[QStringLiteral("advanceEnabled")] = last ? all : answered(i);
    }
  m[QStringLiteral("sendIcon")] = icon;
  m[QStringLiteral("sendTooltip")] = tip;
  // The context meter: unknown without a window (or a window of 0).
  if (session_) {
    const auto p = context_percent(session_->context_tokens, session_->context_window);
    m[QStringLiteral("contextKnown")] = p.has_value();
    m[QStringLiteral("contextValue")] = p ? std::min(*p, 100.0) / 100.0 : 0.0;
    m[QStringLiteral("contextText")] = p ? QString::fromStdString(format_percent(*p)) : QStringLiteral("Unknown");
    // The ring never looks empty once the agent reported a context size.
    const double ring = session_->context_tokens ? std::max(p.value_or(0.0), 1.0) : 0.0;
    m[QStringLiteral("contextRing")] = std::min(ring, 100.0) / 100.0;
    const ContextCard card = context_card(session_->context_tokens, session_->context_window, session_->total_cost);
    m[QStringLiteral("contextDanger")] = card.danger;
    m[QStringLiteral("cardUsage")] = QString::fromStdString(card.usage);
    m[QStringLiteral("cardFraction")] = card.fraction;
    m[QStringLiteral("cardCost")] = QString::fromStdString(card.cost);
  }
  return m;
}

void ChatView::previousQuestion() {
  const ComposerFacts f = facts();
  if (!session_ || !f.question || *f.question >= session_->items.size()) return;
  session_->commands().previous_question(*f.question);
}

void ChatView::advanceQuestion() {
  const ComposerFacts f = facts();
  if (!session_ || !f.question) return;
  answer_question_from_composer();
  session_->commands().advance_question(*f.question);
  emit focusComposer();
  notify();
}

QVariantMap ChatView::usage() const {
  QVariantMap m;
  const Settings s = settings_();
  m[QStringLiteral("shown")] = s.usage_bar != UsageBar::Off;
  if (s.usage_bar == UsageBar::Off || !session_) return m;
  const QString word = s.usage_bar == UsageBar::Codex ? QStringLiteral("Codex") : QStringLiteral("Claude");
  QString limits = QStringLiteral("%1 limits unavailable").arg(word);
  QVariantList bars;
  if (catalog_) {
    const auto rows = catalog::plan_limit_rows(s.usage_bar, session_->instance, catalog_->entries(), std::nullopt);
    if (std::holds_alternative<catalog::PlanLimitRows::Pending>(rows.value)) {
      limits = QStringLiteral("%1 limits…").arg(word);
    } else if (const auto* list = std::get_if<std::vector<catalog::PlanLimit>>(&rows.value)) {
      for (const auto& l : *list)
        bars.push_back(QVariantMap{{"label", QString::fromStdString(l.label)},
                                   {"percent", l.percent},
                                   {"severity", QString::fromStdString(l.severity)}});
    }
  }
  m[QStringLiteral("limitsText")] = bars.isEmpty() ? limits : QString();
  m[QStringLiteral("limitBars")] = bars;
  m[QStringLiteral("limitsTooltip")] = QStringLiteral("%1 plan limits · click for details").arg(word);
  const auto context = context_metric_text(session_->context_tokens, session_->context_window);
  m[QStringLiteral("contextText")] = context ? QString::fromStdString(*context) : QString();
  QString speed;
  if (session_->output_rate) speed = QString::number(static_cast<long long>(std::nearbyint(*session_->output_rate)));
  m[QStringLiteral("speedText")] = speed;
  m[QStringLiteral("separator")] = context.has_value() && !speed.isEmpty();
  return m;
}

QVariantMap ChatView::status_line() const {
  QVariantMap m;
  if (!session_ || !has_items() || session_->worktree_setup() || session_->preparing) return m;
  const std::uint64_t now = now_ms();
  if (session_->snoozed_until && *session_->snoozed_until > now) {
    m[QStringLiteral("icon")] = QStringLiteral("icons/alarm-clock.svg");
    m[QStringLiteral("text")] = QStringLiteral("Snoozed, %1").arg(format_day_time(*session_->snoozed_until, now));
    m[QStringLiteral("action")] = QStringLiteral("Wake now");
  } else if (session_->settled) {
    m[QStringLiteral("icon")] = QStringLiteral("icons/circle-check.svg");
    m[QStringLiteral("text")] = QStringLiteral("Settled");
    m[QStringLiteral("action")] = QStringLiteral("Un-settle");
  }
  return m;
}

QVariantList ChatView::attachment_rows() const {
  QVariantList rows;
  if (facts().question) return rows;  // the attachments stay, the chips hide
  for (std::size_t i = 0; i < attachments_.size(); ++i) {
    const auto& p = attachments_[i];
    std::string ext = p.extension().string();
    if (!ext.empty()) ext = lower_text(ext.substr(1));
    const bool image = ext == "png" || ext == "jpg" || ext == "gif" || ext == "jpeg" || ext == "webp";
    std::error_code ec;
    const auto size = std::filesystem::file_size(p, ec);
    QString size_text;
    if (!ec) {
      if (size < 1024)
        size_text = QStringLiteral("%1 B").arg(size);
      else if (size < 1024 * 1024)
        size_text = QStringLiteral("%1 KB").arg(static_cast<double>(size) / 1024, 0, 'f', 0);
      else
        size_text = QStringLiteral("%1 MB").arg(static_cast<double>(size) / (1024 * 1024), 0, 'f', 1);
    }
    const QString name = QString::fromStdString(p.filename().string());
    rows.push_back(QVariantMap{{"index", static_cast<int>(i)},
                               {"image", image},
                               {"name", name},
                               {"path", QString::fromStdString(p.string())},
                               {"size", size_text},
                               {"removeTooltip", QStringLiteral("Remove %1").arg(name)}});
  }
  return rows;
}

QVariantList ChatView::menu_rows() const {
  QVariantList rows;
  const auto trigger = active_trigger();
  if (!trigger) return rows;
  for (std::size_t i = 0; i < trigger->candidates.size(); ++i) {
    const auto& c = trigger->candidates[i];
    const MenuRowTexts t = command_menu_row(c, trigger->kind);
    QVariantMap row;
    row[QStringLiteral("selected")] = i == std::min(menu_selection_, trigger->candidates.size() - 1);
    row[QStringLiteral("icon")] = QString::fromStdString(t.icon);
    row[QStringLiteral("prefix")] = QString::fromStdString(t.prefix);
    row[QStringLiteral("label")] = QString::fromStdString(t.name);
    row[QStringLiteral("description")] = QString::fromStdString(t.detail);
    row[QStringLiteral("pill")] = QString::fromStdString(t.pill);
    row[QStringLiteral("folder")] = c.mention && c.is_dir;
    rows.push_back(row);
  }
  return rows;
}

QString ChatView::menu_empty_text() const {
  const auto trigger = active_trigger();
  if (!trigger || !trigger->candidates.empty()) return {};
  const bool indexing = mention_index_ && mention_index_->files.empty();
  return QString::fromStdString(chat::menu_empty_text(trigger->kind, indexing));
}

QVariantList ChatView::item_rows() const {
  // Until the transcript is hosted, each item is one plain row.
  QVariantList rows;
  if (!session_) return rows;
  for (const auto& item : session_->items) {
    QString kind, text;
    if (const auto* u = item.as<item::User>()) {
      kind = "user";
      text = QString::fromStdString(u->text);
    } else if (const auto* a = item.as<item::Assistant>()) {
      kind = "assistant";
      text = QString::fromStdString(a->text.substr(0, a->shown ? std::min(a->shown, a->text.size()) : a->text.size()));
    } else if (const auto* t = item.as<item::Tool>()) {
      kind = "tool";
      text = QString::fromStdString(t->name);
    } else if (const auto* n = item.as<item::Notice>()) {
      kind = n->error ? "error" : "notice";
      text = QString::fromStdString(n->text);
    } else if (const auto* q = item.as<item::Question>()) {
      kind = "question";
      text = QString::fromStdString(q->title);
    } else if (const auto* e = item.as<item::TaskEvent>()) {
      kind = "task";
      text = QString::fromStdString(e->summary);
    } else {
      kind = "turn-end";
    }
    rows.push_back(QVariantMap{{"kind", kind}, {"text", text}});
  }
  return rows;
}

QVariantList ChatView::contextMenu(bool editable, bool has_selection) const {
  QVariantList out;
  for (const auto& e : markdown_context_menu(editable, has_selection))
    out.push_back(QVariantMap{{"label", QString::fromStdString(e.label)},
                              {"action", QString::fromStdString(e.action)},
                              {"enabled", e.enabled}});
  return out;
}

}  // namespace qc::chat
