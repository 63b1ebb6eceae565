#pragma once
// Shadow lists travel through QML as opaque QVariant values (palette → ShadowBox).
#include <QMetaType>
#include <QVariant>

#include "ui/themes/shadow.h"

Q_DECLARE_METATYPE(qc::metal::ShadowList)

namespace qc::metal {

inline QVariant shadow_value(const ShadowList& list) { return QVariant::fromValue(list); }

// A ShadowList value as is, or a box-shadow text read with parse_box_shadow (a bad text
// gives an empty list and a line on stderr).
ShadowList shadow_list_from(const QVariant& value);

}  // namespace qc::metal
