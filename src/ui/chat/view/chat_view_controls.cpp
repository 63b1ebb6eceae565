// What the composer card draws: its form, the controls row and its overflow, the footer, the
// usage row, the status line, the attachment chips and the completion menu.
#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <cmath>

#include "actions/actions.h"
#include "catalog/catalog.h"
#include "catalog/plan_limits.h"
#include "session/session.h"
#include "session/thread_commands.h"
#include "text/white_space.h"
#include "toolkit/key_map.h"
#include "ui/chat/composer/composer_keys.h"
#include "ui/chat/composer/context_menu.h"
#include "ui/chat/composer/formats.h"
#include "ui/chat/view/chat_view.h"
#include "ui/chat/view/command_menu_rows.h"
#include "ui/chat/view/day_time.h"
#include "ui/chat/view/usage_popover.h"
#include "ui/metal/qcolor_convert.h"
#include "ui/pickers/access_popover.h"
#include "ui/themes/palette.h"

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

const toolkit::KeyMap* ChatView::key_map() const { return key_map_ ? key_map_ : toolkit::engine_key_map(this); }

ComposerControls ChatView::controls() const {
  ComposerControls c;
  c.no_provider = !provider_enabled();
  if (!session_) return c;
  const ControlFacts f = control_facts(*session_, model_entry(), settings_().plan_mode);
  const ControlsFit fit = controls_fit();
  const AccessLook& look = access_look(f.access);
  const QString model = QString::fromStdString(f.model_label);
  c.model_label = model;
  const std::string picker_key = toolkit::shortcut_label<actions::ToggleModelPicker>(key_map(), "ChatView");
  c.model_tooltip =
      picker_key.empty() ? model : QStringLiteral("%1 · %2").arg(model, QString::fromStdString(picker_key));
  c.provider = QString::fromUtf8(wire_name(session_->provider).data());
  // A shrunk chip keeps its icon and tooltip only.
  c.reasoning_shown = f.reasoning_text.has_value() && !fit.reasoning_folded;
  c.reasoning_tooltip = QString::fromStdString(f.reasoning_text.value_or(""));
  c.reasoning_label = fit.reasoning_compact ? QString() : c.reasoning_tooltip;
  c.access_shown = !fit.access_folded;
  c.access_label = fit.access_compact ? QString() : QString::fromUtf8(look.label);
  c.access_icon = QString::fromUtf8(look.icon);
  c.access_tooltip = QString::fromUtf8(look.tooltip);
  // An agent without approval prompts says why its access is always full, as its popover does.
  if (session_->provider != Provider::Claude) {
    const auto rows = pickers::access_rows(session_->provider, std::nullopt, session_->permission_mode);
    if (!rows.empty()) c.access_tooltip = QString::fromStdString(rows.front().description);
  }
  c.plan_shown = f.plan_toggle && !fit.access_folded;
  c.plan_active = f.plan_active;
  c.plan_label = fit.access_compact ? QString() : f.plan_active ? QStringLiteral("Plan") : QStringLiteral("Build");
  c.plan_icon = f.plan_active ? QStringLiteral("icons/pencil-ruler.svg") : QStringLiteral("icons/bot.svg");
  c.plan_tooltip = f.plan_active ? QStringLiteral("Plan mode — click to return to normal build mode")
                                 : QStringLiteral("Default mode — click to enter plan mode");
  c.overflow = fit.overflow();
  // An open popover's trigger keeps its tooltip off the popover.
  if (open_popover_ == ComposerPopover::Model) c.model_tooltip.clear();
  if (open_popover_ == ComposerPopover::Traits) c.reasoning_tooltip.clear();
  if (open_popover_ == ComposerPopover::Access) c.access_tooltip.clear();
  return c;
}

QList<OverflowRow> ChatView::overflow_rows() const {
  QList<OverflowRow> rows;
  if (!session_) return rows;
  const ControlsFit fit = controls_fit();
  auto heading = [&](const char* text) {
    rows.push_back({QStringLiteral("heading"), QString(), QString::fromUtf8(text), false});
  };
  auto option = [&](const QString& id, const char* text, bool selected) {
    rows.push_back({QStringLiteral("option"), id, QString::fromUtf8(text), selected});
  };
  auto separator = [&] { rows.push_back({QStringLiteral("separator"), QString(), QString(), false}); };
  const bool plan = session_->permission_mode == PermissionMode::Plan;
  const bool claude = session_->provider == Provider::Claude;
  if (fit.reasoning_folded) {
    rows.push_back({QStringLiteral("reasoning"), QString(), QString(), false});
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

ComposerFooter ChatView::footer() const {
  ComposerFooter m;
  const Settings s = settings_();
  const ComposerFacts f = facts();
  const bool has_content = !text::is_blank(composer_text()) || !attachments_.empty();
  const bool working = session_ && session_->status == SessionStatus::Working;
  m.attach_shown = !f.question;
  m.meter_shown = s.context_meter;
  const bool stop = working && !has_content && !editing_queued_;
  const bool plan_buttons = f.approval && f.plan_approval && !f.question;
  m.refine_shown = plan_buttons && has_content;
  m.implement_shown = plan_buttons && !has_content;
  m.send_enabled = has_content;
  m.send_icon = QStringLiteral("icons/arrow-up.svg");
  m.send_tooltip = QStringLiteral("Submit message");
  if (editing_queued_) {
    m.send_icon = QStringLiteral("icons/check.svg");
    m.send_tooltip = QStringLiteral("Update queued message");
  } else if (session_ && session_->preparing) {
    m.send_icon = QStringLiteral("icons/loader-circle.svg");
    m.send_tooltip = QStringLiteral("Preparing worktree");
  } else if (working) {
    const bool steer = s.follow_up == FollowUp::Steer;
    m.send_icon = steer ? QStringLiteral("icons/corner-up-right.svg") : QStringLiteral("icons/list-plus.svg");
    // With a modifier on the send key the opposite send is the composer's own key, as bound.
    const std::string alt = send_key_has_modifier(s.send_shortcut, composer_text())
                                ? toolkit::shortcut_label<actions::ComposerSteerQueued>(key_map(), "ChatView > Input")
                                : std::string("Ctrl+Enter");
    const QString now = steer ? QStringLiteral("steer") : QStringLiteral("queue");
    const QString other = steer ? QStringLiteral("queue") : QStringLiteral("steer");
    m.send_tooltip =
        alt.empty()
            ? QStringLiteral("Click to %1, Ctrl-click to %2").arg(now, other)
            : QStringLiteral("Click to %1, Ctrl-click or %2 to %3").arg(now, QString::fromStdString(alt), other);
  }
  // A multi-question prompt: previous and next or submit, in place of send.
  bool question_buttons = false;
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
      question_buttons = true;
      // Narrow, the previous button is its icon with the words as its tooltip.
      m.previous_shown = i > 0;
      m.previous_icon = narrow ? QStringLiteral("icons/chevron-left.svg") : QString();
      m.previous_label = narrow ? QString() : QStringLiteral("Previous");
      m.previous_tooltip = narrow ? QStringLiteral("Previous question") : QString();
      m.advance_shown = true;
      m.advance_label = !last    ? (narrow ? "Next" : "Next question")
                        : narrow ? "Submit"
                        : i == 0 ? "Submit answer"
                                 : "Submit answers";
      m.advance_enabled = last ? all : answered(i);
    }
  // One of: the question's buttons (with stop while the turn works), the plan's, stop, send.
  m.stop_shown = question_buttons ? working : !plan_buttons && stop;
  m.send_shown = !plan_buttons && !question_buttons && !stop;
  // The context meter: unknown without a window (or a window of 0).
  const metal::Palette& p = palette();
  m.meter_color = metal::to_qcolor(metal::with_alpha(p.text_muted, 0.72f));
  if (session_) {
    const auto share = context_percent(session_->context_tokens, session_->context_window);
    m.context_known = share.has_value();
    m.context_value = share ? std::min(*share, 100.0) / 100.0 : 0.0;
    m.context_text = share ? QString::fromStdString(format_percent(*share)) : QStringLiteral("Unknown");
    // The ring never looks empty once the agent reported a context size.
    const double ring = session_->context_tokens ? std::max(share.value_or(0.0), 1.0) : 0.0;
    m.context_ring = std::min(ring, 100.0) / 100.0;
    const ContextCard card = context_card(session_->context_tokens, session_->context_window, session_->total_cost);
    m.context_danger = card.danger;
    if (card.danger) m.meter_color = metal::to_qcolor(p.danger_text);
    m.card_usage = QString::fromStdString(card.usage);
    m.card_fraction = card.fraction;
    m.card_cost = QString::fromStdString(card.cost);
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

UsageLine ChatView::usage() const {
  UsageLine m;
  const Settings s = settings_();
  m.shown = s.usage_bar != UsageBar::Off;
  if (s.usage_bar == UsageBar::Off || !session_) return m;
  const QString word = s.usage_bar == UsageBar::Codex ? QStringLiteral("Codex") : QStringLiteral("Claude");
  const UsageBarView bar = usage_bar_view(s.usage_bar, plan_limit_rows(s.usage_bar));
  for (const LimitChip& c : bar.chips)
    m.chips.push_back({QString::fromStdString(c.label), c.fraction, QString::fromStdString(c.percent),
                       metal::to_qcolor(usage_severity_color(palette(), c.severity))});
  m.limits_label = QString::fromStdString(bar.text);
  if (open_popover_ != ComposerPopover::Usage)
    m.limits_tooltip = QStringLiteral("%1 plan limits · click for details").arg(word);
  const auto context = context_metric_text(session_->context_tokens, session_->context_window);
  if (context) m.context_label = QStringLiteral("%1 context").arg(QString::fromStdString(*context));
  if (session_->output_rate)
    m.speed_label = QStringLiteral("%1 tok/s").arg(static_cast<long long>(std::nearbyint(*session_->output_rate)));
  m.separator = !m.context_label.isEmpty() && !m.speed_label.isEmpty();
  return m;
}

StatusLine ChatView::status_line() const {
  StatusLine m;
  if (!session_ || !has_items() || session_->worktree_setup() || session_->preparing) return m;
  const std::uint64_t now = now_ms();
  if (session_->snoozed_until && *session_->snoozed_until > now) {
    m = {true, QStringLiteral("icons/alarm-clock.svg"),
         QStringLiteral("Snoozed, %1").arg(format_day_time(*session_->snoozed_until, now)), QStringLiteral("Wake now")};
  } else if (session_->settled) {
    m = {true, QStringLiteral("icons/circle-check.svg"), QStringLiteral("Settled"), QStringLiteral("Un-settle")};
  }
  return m;
}

QList<AttachmentChip> ChatView::attachment_rows() const {
  QList<AttachmentChip> rows;
  if (facts().question) return rows;  // the attachments stay, the chips hide
  for (std::size_t i = 0; i < attachments_.size(); ++i) rows.push_back(attachment_chip(attachments_[i], static_cast<int>(i)));
  return rows;
}

QList<AttachmentChip> ChatView::attached_images() const {
  QList<AttachmentChip> rows = attachment_rows();
  rows.removeIf([](const AttachmentChip& c) { return !c.image; });
  return rows;
}

QList<AttachmentChip> ChatView::attached_files() const {
  QList<AttachmentChip> rows = attachment_rows();
  rows.removeIf([](const AttachmentChip& c) { return c.image; });
  return rows;
}

QList<CommandMenuRow> ChatView::menu_rows() const {
  QList<CommandMenuRow> rows;
  const auto trigger = active_trigger();
  if (!trigger) return rows;
  for (std::size_t i = 0; i < trigger->candidates.size(); ++i) {
    const auto& c = trigger->candidates[i];
    const MenuRowTexts t = command_menu_row(c, trigger->kind);
    CommandMenuRow row;
    row.selected = i == std::min(menu_selection_, trigger->candidates.size() - 1);
    row.mention = c.mention;
    row.icon = QString::fromStdString(t.icon);
    row.prefix = QString::fromStdString(t.prefix);
    row.label = QString::fromStdString(t.name);
    row.description = QString::fromStdString(t.detail);
    row.pill = QString::fromStdString(t.pill);
    row.folder = c.mention && c.is_dir;
    rows.push_back(std::move(row));
  }
  return rows;
}

QString ChatView::menu_empty_text() const {
  const auto trigger = active_trigger();
  if (!trigger || !trigger->candidates.empty()) return {};
  const bool indexing = mention_index_ && mention_index_->files.empty();
  return QString::fromStdString(chat::menu_empty_text(trigger->kind, indexing));
}

QList<ContextMenuRow> ChatView::contextMenu(bool editable, bool has_selection) const {
  return context_menu_rows(markdown_context_menu(editable, has_selection));
}

}  // namespace qc::chat
