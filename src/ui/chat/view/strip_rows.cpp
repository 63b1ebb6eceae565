#include "ui/chat/view/strip_rows.h"

#include "ui/chat/view/strip_labels.h"
#include "ui/chat/view/strip_style.h"
#include "ui/metal/qcolor_convert.h"
#include "ui/themes/palette.h"

namespace qc::chat {
namespace {

StripButton button(const StripControl& c, QString tooltip) {
  return {c.shown, c.interactive, QString::fromStdString(c.label), QString::fromStdString(c.icon), std::move(tooltip)};
}

}  // namespace

StripView strip_view(bool shown, const StripLabels& l, const metal::Palette& palette) {
  StripView m;
  m.shown = shown;
  const StripColors c = strip_colors(palette);
  m.background = metal::to_qcolor(c.background);
  m.border = metal::to_qcolor(c.border);
  // Only a control that opens no popover says what it is in a tooltip; the workspace always does.
  const QString environment = QString::fromStdString(l.environment.label);
  m.environment = button(l.environment, l.environment.interactive ? QString() : environment);
  m.workspace = button(l.workspace, QString::fromStdString(l.workspace.label));
  m.branch = button(l.branch, QString());
  m.pr_shown = l.pr_shown;
  m.pr_label = QString::fromStdString(l.pr_label);
  m.pr_tooltip = QString::fromStdString(l.pr_tooltip);
  m.pr_color = metal::to_qcolor(l.pr_color ? palette.*l.pr_color : palette.text_muted);
  return m;
}

}  // namespace qc::chat
