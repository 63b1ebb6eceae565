#include "ui/sidebar/hover_facts.h"

namespace qc::sidebar {

void dress_hover_facts(HoverFacts& f) {
  f.environment_icon = f.remote ? QStringLiteral("icons/server.svg") : QStringLiteral("icons/laptop.svg");
  f.branch_shown = !f.branch.isEmpty();
  f.model_shown = !f.model.isEmpty();
  f.terminals_shown = !f.terminals.isEmpty();
  f.trouble_shown = !f.trouble.isEmpty();
  f.trouble_tone = !f.trouble_shown ? Tone{} : f.failed ? tone(u"danger_text") : tone(u"warning_text");
}

}  // namespace qc::sidebar
