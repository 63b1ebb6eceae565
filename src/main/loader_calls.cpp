#include "main/loader_calls.h"

#include <QCoreApplication>
#include <QEvent>

namespace qc {

void take_loader_calls() { QCoreApplication::sendPostedEvents(nullptr, QEvent::User); }

}  // namespace qc
