// The controls row: its chips fitted to the card's width, the overflow's rows, plan mode, and
// the pickers the chips open.
#include "ui/chat/view/controls_row_model.h"

#include <algorithm>
#include <cmath>

#include "actions/actions.h"
#include "catalog/catalog.h"
#include "session/session.h"
#include "session/thread_commands.h"
#include "store/settings_store.h"
#include "toolkit/key_map.h"
#include "ui/chat/composer/formats.h"
#include "ui/chat/view/chat_view.h"
#include "ui/pickers/access_picker.h"
#include "ui/pickers/access_popover.h"
#include "ui/pickers/model_picker.h"
#include "ui/pickers/model_picker_view.h"

namespace qc::chat {

namespace {

std::size_t same_kind_instances(const std::vector<catalog::CatalogEntry>& entries, Provider kind) {
  return std::size_t(std::count_if(entries.begin(), entries.end(), [kind](const catalog::CatalogEntry& e) {
    return e.instance.enabled && e.instance.kind == kind;
  }));
}

struct ControlFacts {
  std::string model_label;
  std::optional<std::string> reasoning_text;
  int access = 4;
  bool plan_toggle = false;
  bool plan_active = false;
};

ControlFacts control_facts(const Session& s, const std::optional<catalog::ModelEntry>& entry, bool plan_setting,
                           const catalog::Catalog* catalog) {
  ControlFacts f;
  f.model_label = entry ? entry->display_name : s.model.value_or("Choose model");
  // With two accounts of one agent the model's name alone does not say which one runs it.
  if (catalog && same_kind_instances(catalog->entries(), s.provider) > 1)
    f.model_label += " \u00b7 " + pickers::instance_display_name(catalog->entries(), s.instance);
  const auto levels = reasoning_levels(s.provider, entry, s.thinking_levels);
  const bool fast = entry && entry->fast_mode;
  f.reasoning_text = reasoning_chip_text(levels, fast, s.fast_mode, reasoning_label(s.provider, s.reasoning, entry));
  f.access = access_index(s.provider, s.permission_mode, s.mode_before_plan);
  f.plan_toggle = s.provider == Provider::Claude && plan_setting;
  f.plan_active = s.permission_mode == PermissionMode::Plan;
  return f;
}

}  // namespace

ControlsRowModel::ControlsRowModel(ChatView& view) : view_(view) {}

ControlsRowModel::~ControlsRowModel() = default;

void ControlsRowModel::set_width(qreal width) {
  // Within half a pixel the next frame would lay out the same: no loop between the two.
  if (std::abs(width - width_) <= 0.5) return;
  width_ = width;
  // Only this row's fit reads the width.
  emit changed();
}

ControlsFit ControlsRowModel::fit() const {
  const Session* session = view_.session();
  if (!session) return {};
  const ComposerFacts cf = view_.facts();
  const Settings s = view_.settings();
  const ControlFacts f = control_facts(*session, view_.model_entry(), s.plan_mode, view_.catalog());
  ControlsFitInput in;
  in.controls_width = static_cast<float>(width_);
  in.reserved = reserved_controls_width(s.context_meter, cf.question.has_value(), cf.question_index,
                                        cf.approval && cf.plan_approval);
  in.model_chars = label_chars(f.model_label);
  if (f.reasoning_text) in.reasoning_chars = label_chars(*f.reasoning_text);
  in.access_chars = label_chars(access_look(f.access).label);
  in.plan_toggle = f.plan_toggle;
  return fit_controls(in);
}

ComposerControls ControlsRowModel::chips() const {
  ComposerControls c;
  c.no_provider = !view_.provider_enabled();
  const Session* session = view_.session();
  if (!session) return c;
  const ControlFacts f = control_facts(*session, view_.model_entry(), view_.settings().plan_mode, view_.catalog());
  const ControlsFit fit = this->fit();
  const AccessLook& look = access_look(f.access);
  const QString model = QString::fromStdString(f.model_label);
  c.model_label = model;
  const std::string picker_key = toolkit::shortcut_label<actions::ToggleModelPicker>(view_.key_map(), "ChatView");
  c.model_tooltip =
      picker_key.empty() ? model : QStringLiteral("%1 · %2").arg(model, QString::fromStdString(picker_key));
  c.provider = QString::fromUtf8(wire_name(session->provider).data());
  // A shrunk chip keeps its icon and tooltip only.
  c.reasoning_shown = f.reasoning_text.has_value() && !fit.reasoning_folded;
  c.reasoning_tooltip = QString::fromStdString(f.reasoning_text.value_or(""));
  c.reasoning_label = fit.reasoning_compact ? QString() : c.reasoning_tooltip;
  c.access_shown = !fit.access_folded;
  c.access_label = fit.access_compact ? QString() : QString::fromUtf8(look.label);
  c.access_icon = QString::fromUtf8(look.icon);
  c.access_tooltip = QString::fromUtf8(look.tooltip);
  // An agent without approval prompts says why its access is always full, as its popover does.
  if (session->provider != Provider::Claude) {
    const auto rows = pickers::access_rows(session->provider, std::nullopt, session->permission_mode);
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
  const auto open = view_.open_popover();
  if (open == ComposerPopover::Model) c.model_tooltip.clear();
  if (open == ComposerPopover::Traits) c.reasoning_tooltip.clear();
  if (open == ComposerPopover::Access) c.access_tooltip.clear();
  return c;
}

QList<OverflowRow> ControlsRowModel::overflow_rows() const {
  QList<OverflowRow> rows;
  const Session* session = view_.session();
  if (!session) return rows;
  const ControlsFit fit = this->fit();
  auto heading = [&](const char* text) {
    rows.push_back({QStringLiteral("heading"), QString(), QString::fromUtf8(text), false});
  };
  auto option = [&](const QString& id, const char* text, bool selected) {
    rows.push_back({QStringLiteral("option"), id, QString::fromUtf8(text), selected});
  };
  auto separator = [&] { rows.push_back({QStringLiteral("separator"), QString(), QString(), false}); };
  const bool plan = session->permission_mode == PermissionMode::Plan;
  const bool claude = session->provider == Provider::Claude;
  if (fit.reasoning_folded) {
    rows.push_back({QStringLiteral("reasoning"), QString(), QString(), false});
    separator();
  }
  if (fit.access_folded && claude && view_.settings().plan_mode) {
    heading("Mode");
    option(QStringLiteral("mode-chat"), "Chat", !plan);
    option(QStringLiteral("mode-plan"), "Plan", plan);
    separator();
  }
  heading("Access");
  const PermissionMode selected =
      !claude ? PermissionMode::BypassPermissions : (plan ? session->mode_before_plan : session->permission_mode);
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
    option(QStringLiteral("overflow-access-") + QString::fromUtf8(wire_name(r.mode).data()), r.text,
           r.mode == selected);
  }
  return rows;
}

void ControlsRowModel::toggle_plan_mode() {
  Session* session = view_.session();
  if (!session) return;
  session->commands().toggle_plan_mode();
  view_.notify();
}

void ControlsRowModel::chooseOverflowRow(const QString& id) {
  Session* session = view_.session();
  if (!session) return;
  if (id == QLatin1String("mode-chat")) {
    session->commands().set_plan_mode(false);
  } else if (id == QLatin1String("mode-plan")) {
    session->commands().set_plan_mode(true);
  } else if (id.startsWith(QLatin1String("overflow-access-"))) {
    const auto mode = enum_from_text<PermissionMode>(id.mid(16).toStdString());
    if (!mode) return;
    session->commands().choose_access_mode(*mode);
  }
  view_.notify();
}

// ---- the pickers ----

void ControlsRowModel::rebuild_pickers() {
  model_picker_.reset();
  access_picker_.reset();
  reasoning_picker_.reset();
  Session* session = view_.session();
  catalog::Catalog* catalog = view_.catalog();
  if (session) {
    access_picker_ = std::make_unique<pickers::AccessPicker>(*session, [this] { return view_.model_entry(); });
    reasoning_picker_ = std::make_unique<pickers::ReasoningPicker>(*session, [this] {
      std::vector<pickers::ReasoningOffer> offers;
      const Session* s = view_.session();
      if (!s) return offers;
      const auto entry = view_.model_entry();
      offers.push_back({ReasoningChoice::default_choice(), "Default", "", false});
      for (auto level : reasoning_levels(s->provider, entry, s->thinking_levels))
        offers.push_back({ReasoningChoice::of_level(level), std::string(label(level)), "", false});
      return offers;
    });
  }
  if (session && catalog) {
    // The models hidden in the settings stay out of the picker; the catalog's change after a
    // change of hidden_models makes the picker read them again.
    model_picker_ = std::make_unique<pickers::ModelPicker>(
        *catalog, *session, [](std::string_view key) { return settings_store::is_model_hidden(std::string(key)); });
    model_picker_->on_choose = [this](const catalog::ModelEntry& m) {
      view_.set_popover_open(ComposerPopover::Model, false);
      Session* s = view_.session();
      if (!s) return;
      // Another account of the same agent is another agent program: only a model of the thread's
      // own instance is a model change; any other goes on as a new thread there.
      if (m.instance == s->instance) {
        s->commands().set_model(m.id);
        emit view_.focusComposer();
      } else {
        emit view_.switchProvider(QString::fromStdString(m.instance), QString::fromStdString(m.id));
      }
      view_.notify();
    };
  }
  emit pickersChanged();
}

}  // namespace qc::chat
