#include "ui/workspace/git_actions/git_action_row.h"

#include "ui/metal/qcolor_convert.h"
#include "ui/themes/palette.h"
#include "ui/workspace/feature_host.h"
#include "workspace/workspace.h"
#include "workspace/workspace_git_actions.h"

namespace qc::ui {

namespace {

// Icon names as the kit draws them ("icons/<name>.svg").
QString icon_name(std::string_view asset) {
  std::string_view name = asset;
  if (name.starts_with("icons/")) name.remove_prefix(6);
  if (name.ends_with(".svg")) name.remove_suffix(4);
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

Menu git_action_options_menu(const git::RepoStatus& status, bool has_open_pull_request) {
  Menu menu;
  menu.min_width = 240;
  const auto options = git::git_action_options(status, has_open_pull_request);
  for (const auto& option : options.entries) {
    MenuEntry e;
    e.label = std::string(git::git_action_label(option.action));
    e.icon = icon_name(git::git_action_icon(option.action)).toStdString();
    e.enabled = option.enabled;
    if (!option.enabled) e.tooltip = git::git_action_disabled_reason(option.action, status, has_open_pull_request);
    e.action.text = std::to_string(static_cast<int>(option.action));
    menu.entries.push_back(std::move(e));
  }
  if (options.note) {
    MenuEntry sep;
    sep.kind = MenuEntry::Kind::Separator;
    menu.entries.push_back(sep);
    MenuEntry note;
    note.label = *options.note;
    note.enabled = false;
    menu.entries.push_back(std::move(note));
  }
  return menu;
}

GitActionRow::GitActionRow(FeatureHost& host, QObject* parent) : QObject(parent), host_(host) {
  // The elapsed time of a running action moves once a second while the row is busy.
  tick_.setInterval(1000);
  connect(&tick_, &QTimer::timeout, this, &GitActionRow::changed);
  if (Workspace* w = ws()) connect(w, &Workspace::changed, this, &GitActionRow::refresh);
  refresh();
}

Workspace* GitActionRow::ws() const { return host_ ? host_->workspace() : nullptr; }

void GitActionRow::refresh() {
  const bool busy = ws() && ws()->git_actions().git_busy();
  if (busy && !tick_.isActive()) tick_.start();
  if (!busy) tick_.stop();
  emit changed();
}

std::optional<git::GitActionHint> GitActionRow::hint() const {
  Workspace* w = ws();
  if (!w || !w->git_actions().repo_status()) return std::nullopt;
  return git::git_action_hint(w->git_actions().repo_status()->second, w->git_actions().has_open_pull_request());
}

QString GitActionRow::form() const {
  Workspace* w = ws();
  if (!w || !w->git_actions().repo_status()) return QStringLiteral("inert");
  if (w->git_actions().git_busy()) return QStringLiteral("busy");
  return QStringLiteral("quick");
}

QString GitActionRow::label() const {
  auto h = hint();
  if (!h) return QStringLiteral("Commit");
  if (h->ready) return QString::fromUtf8(git::git_action_label(*h->ready).data());
  return QString::fromStdString(h->label);
}

QString GitActionRow::icon() const {
  auto h = hint();
  if (!h) return QStringLiteral("git-commit-horizontal");
  if (h->ready) return icon_name(git::git_action_icon(*h->ready));
  if (h->label == "Commit") return QStringLiteral("git-commit-horizontal");
  if (h->label == "Push") return QStringLiteral("cloud-upload");
  return QStringLiteral("info");
}

bool GitActionRow::enabled() const {
  auto h = hint();
  return h && h->ready.has_value();
}

QString GitActionRow::tooltip() const {
  auto h = hint();
  return h && !h->ready ? QString::fromStdString(h->reason) : QString();
}

QString GitActionRow::busy_text() const {
  Workspace* w = ws();
  return w && w->git_actions().git_busy() ? QString::fromStdString(w->git_actions().git_busy()->first) : QString();
}

QString GitActionRow::elapsed() const {
  Workspace* w = ws();
  if (!w || !w->git_actions().git_busy()) return {};
  const auto now = w->services().now ? w->services().now() : Workspace::Clock::now();
  const auto secs = std::chrono::duration_cast<std::chrono::seconds>(now - w->git_actions().git_busy()->second).count();
  return QString::fromStdString(git::elapsed_text(static_cast<std::uint64_t>(std::max<long long>(0, secs))));
}

QColor GitActionRow::text_color() const {
  const auto& p = palette_.palette();
  if (!enabled()) return metal::to_qcolor(p.text_muted);
  QColor c = metal::to_qcolor(p.text_primary);
  c.setAlphaF(c.alphaF() * 0.8f);
  return c;
}

void GitActionRow::click() {
  Workspace* w = ws();
  auto h = hint();
  if (!w || !h || w->git_actions().git_busy()) return;
  if (h->ready) {
    w->git_actions().confirm_git_action(*h->ready);
    return;
  }
  if (w->services().toast) w->services().toast({"info", h->label, h->reason});
}

void GitActionRow::openOptions(qreal x, qreal y) {
  Workspace* w = ws();
  if (!w || !w->git_actions().repo_status() || !host_) return;
  QPointer<Workspace> target(w);
  host_->open_menu(
      git_action_options_menu(w->git_actions().repo_status()->second, w->git_actions().has_open_pull_request()),
      QPointF(x, y), [target](const MenuAction& action) {
        if (!target || !action.text) return;
        const int kind = std::stoi(*action.text);
        if (kind >= 0 && kind <= static_cast<int>(git::GitAction::Pull))
          target->git_actions().confirm_git_action(static_cast<git::GitAction>(kind));
      });
}

}  // namespace qc::ui
