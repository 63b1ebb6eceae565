#pragma once

#include <QByteArray>
#include <QString>

namespace qc::detail {

// The bytes of a compiled-in resource (":/assets/..."), referencing the program's
// constant data; empty when the resource is missing.
QByteArray resource_bytes(const QString& resource_path);

}  // namespace qc::detail
