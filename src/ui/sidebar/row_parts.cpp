#include "ui/sidebar/row_parts.h"

#include <algorithm>

#include "ui/sidebar/sidebar_sections.h"
#include "workspace/workspace_utils.h"

namespace qc::sidebar {

PullRequestView pull_request_view(std::uint64_t number, const QString& state) {
  PullRequestView v;
  if (number == 0) return v;
  v.shown = true;
  v.text = QStringLiteral("#%1").arg(number);
  if (state == QLatin1String("DRAFT")) {
    v.icon = QStringLiteral("icons/git-pull-request-draft.svg");
    v.tone = tone(u"text_muted");
  } else if (state == QLatin1String("MERGED")) {
    v.icon = QStringLiteral("icons/git-merge.svg");
    v.tone = tone(u"info_text");
  } else if (state == QLatin1String("CLOSED")) {
    v.icon = QStringLiteral("icons/git-pull-request-closed.svg");
    v.tone = tone(u"danger_text");
  } else {
    v.icon = QStringLiteral("icons/git-pull-request-arrow.svg");
    v.tone = tone(u"success_text");
  }
  return v;
}

StatusBadgeView status_badge(int status, const QString& label) {
  // By status code, approval to done.
  static const Tone kTones[] = {tone(u"warning_text"), tone(u"text_primary"), tone(u"info_text"),
                                tone(u"text_muted"),   tone(u"warning"),      tone(u"danger_text"),
                                tone(u"warning"),      tone(u"success_text")};
  StatusBadgeView v;
  v.label = label;
  v.tone = kTones[std::clamp(status, 0, 7)];
  v.woke = status == kWoke;
  v.light = status != kWaiting && status != kWoke;
  v.led = status == kWorking || status == kDone ? 0 : status == kFailed ? 2 : 1;
  v.pulse = status == kInput || status == kWorking;
  return v;
}

Raised selection_look(bool active, bool multi_selected) {
  if (multi_selected && !active) return {tone(u"info_text", 0.14), tone(u"info_text", 0.08)};
  return {tone(u"raised_top"), tone(u"raised_bottom")};
}

int project_color_index(const std::string& project_name) { return int(stable_str_hash(project_name) % 6); }

}  // namespace qc::sidebar
