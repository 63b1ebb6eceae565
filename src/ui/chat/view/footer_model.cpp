// The composer card's footer: which buttons show and how, the context meter, and what the
// buttons do.
#include "ui/chat/view/footer_model.h"

#include <algorithm>

#include "actions/actions.h"
#include "session/session.h"
#include "session/thread_commands.h"
#include "text/white_space.h"
#include "toolkit/key_map.h"
#include "ui/chat/composer/composer_keys.h"
#include "ui/chat/composer/formats.h"
#include "ui/chat/view/chat_view.h"
#include "ui/chat/view/usage_popover.h"
#include "ui/metal/qcolor_convert.h"
#include "ui/themes/palette.h"

namespace qc::chat {

FooterModel::FooterModel(ChatView& view) : view_(view) {}

ComposerFooter FooterModel::buttons() const {
  ComposerFooter m;
  const Settings s = view_.settings();
  const ComposerFacts f = view_.facts();
  const ComposerModel& composer = view_.composer();
  const Session* session = view_.session();
  const std::string text = composer.text();
  const bool has_content = !text::is_blank(text) || !composer.attachments().empty();
  const bool working = session && session->status == SessionStatus::Working;
  const bool editing_queued = composer.editing_queued().has_value();
  m.attach_shown = !f.question;
  m.meter_shown = s.context_meter;
  const bool stop = working && !has_content && !editing_queued;
  const bool plan_buttons = f.approval && f.plan_approval && !f.question;
  m.refine_shown = plan_buttons && has_content;
  m.implement_shown = plan_buttons && !has_content;
  m.send_enabled = has_content;
  m.send_icon = QStringLiteral("icons/arrow-up.svg");
  m.send_tooltip = QStringLiteral("Submit message");
  if (editing_queued) {
    m.send_icon = QStringLiteral("icons/check.svg");
    m.send_tooltip = QStringLiteral("Update queued message");
  } else if (session && session->preparing) {
    m.send_icon = QStringLiteral("icons/loader-circle.svg");
    m.send_tooltip = QStringLiteral("Preparing worktree");
  } else if (working) {
    const bool steer = s.follow_up == FollowUp::Steer;
    m.send_icon = steer ? QStringLiteral("icons/corner-up-right.svg") : QStringLiteral("icons/list-plus.svg");
    // With a modifier on the send key the opposite send is the composer's own key, as bound.
    const std::string alt = send_key_has_modifier(s.send_shortcut, text)
                                ? toolkit::shortcut_label<actions::ComposerSteerQueued>(view_.key_map(), "ChatView > Input")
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
  if (f.question && session && *f.question < session->items.size())
    if (const auto* tool = session->items[*f.question].as<item::Tool>(); tool && tool->questions) {
      const QuestionSet& set = *tool->questions;
      const std::size_t n = set.questions.size(), i = std::min(set.shown, n ? n - 1 : 0);
      const qreal width = view_.controls().width();
      const bool narrow = width > 0 && width < 620;
      const bool last = i + 1 >= n;
      auto answered = [&](std::size_t q) { return q < n && (!text::is_blank(set.typed[q]) || !set.chosen[q].empty()); };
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
  const metal::Palette& p = view_.palette();
  m.meter_color = metal::to_qcolor(metal::with_alpha(p.text_muted, 0.72f));
  if (session) {
    const auto share = context_percent(session->context_tokens, session->context_window);
    m.context_known = share.has_value();
    m.context_value = share ? std::min(*share, 100.0) / 100.0 : 0.0;
    m.context_text = share ? QString::fromStdString(format_percent(*share)) : QStringLiteral("Unknown");
    // The ring never looks empty once the agent reported a context size.
    const double ring = session->context_tokens ? std::max(share.value_or(0.0), 1.0) : 0.0;
    m.context_ring = std::min(ring, 100.0) / 100.0;
    const ContextCard card = context_card(session->context_tokens, session->context_window, session->total_cost);
    m.context_danger = card.danger;
    if (card.danger) m.meter_color = metal::to_qcolor(p.danger_text);
    m.card_usage = QString::fromStdString(card.usage);
    m.card_fraction = card.fraction;
    m.card_cost = QString::fromStdString(card.cost);
  }
  return m;
}

void FooterModel::send(bool alternate) { view_.composer().send(alternate); }

void FooterModel::stop() {
  if (Session* session = view_.session()) session->commands().interrupt();
  view_.notify();
}

void FooterModel::previousQuestion() {
  const ComposerFacts f = view_.facts();
  Session* session = view_.session();
  if (!session || !f.question || *f.question >= session->items.size()) return;
  session->commands().previous_question(*f.question);
}

void FooterModel::advanceQuestion() {
  const ComposerFacts f = view_.facts();
  Session* session = view_.session();
  if (!session || !f.question) return;
  view_.composer().answer_question();
  session->commands().advance_question(*f.question);
  emit view_.focusComposer();
  view_.notify();
}

void FooterModel::implementPlanInNewThread() { view_.composer().implement_waiting_plan(); }

void FooterModel::compactContext() {
  if (Session* session = view_.session()) session->commands().send("/compact", {});
  view_.notify();
}

}  // namespace qc::chat
