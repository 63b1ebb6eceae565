#include "ui/workspace/stand_in.h"

namespace qc::ui {

QString stand_in_note(const QString& name) { return name + QStringLiteral(" is not built yet."); }

}  // namespace qc::ui
