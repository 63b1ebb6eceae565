#pragma once
// Shadow lists travel through QML as opaque QVariant values (palette → ShadowBox).
#include <QColor>
#include <QMetaType>
#include <QVariant>

#include "ui/themes/shadow.h"

namespace qc::metal {
// A box's gradient and shadows in one value (a ShadowBox's `face`): a look that changes all
// three is one property write.
struct BoxFace {
  QColor from;
  QColor to;
  ShadowList shadows;
};
}  // namespace qc::metal

Q_DECLARE_METATYPE(qc::metal::ShadowList)
Q_DECLARE_METATYPE(qc::metal::BoxFace)

namespace qc::metal {

inline QVariant shadow_value(const ShadowList& list) { return QVariant::fromValue(list); }

// A ShadowList value as is, or a box-shadow text read with parse_box_shadow (a bad text
// gives an empty list and a line on stderr).
ShadowList shadow_list_from(const QVariant& value);

}  // namespace qc::metal
