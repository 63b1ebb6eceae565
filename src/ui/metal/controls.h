#pragma once
// The toggle switch, the segmented control, the choice dropdown and the copy-code button:
// their looks and what a click reports.
#include <QColor>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/themes/palette.h"

namespace qc::metal {

// Element id of a repeated part: the control's id and the part's index ("usage-tab:2").
QString indexed_id(const QString& name, std::uint64_t index);

// The "icon" image provider's id of an icon drawn in `color`: a bare name is one of the program's
// icons ("check" is "icons/check.svg"), a path is taken as it is.
QString icon_image_id(const QString& name, const QColor& color);

struct ToggleLook {
  Hsla track_top, track_bottom;
  const ShadowList* track_shadows;
  Hsla knob_top, knob_bottom;
  const ShadowList* knob_shadows;
  float knob_x;  // from the track's left edge: 19 when on, 3 when off
};
ToggleLook toggle_look(const Palette& p, bool on);
// What a click asks for: always the negation of the value the switch was built with.
inline bool toggle_request(bool shown) { return !shown; }

struct SegmentLook {
  bool raised;  // the selected segment: the face of a raised default button
  Hsla face_top, face_bottom;
  const ShadowList* shadows;  // null when not raised
  Hsla text;
  Hsla hover_text;
  bool pointer;
};
SegmentLook segment_look(const Palette& p, bool selected);
// Which segments show as selected: every one whose value equals the current value.
std::vector<bool> segment_selection(const std::vector<int>& values, std::optional<int> current);

// The choice dropdown: trigger label and check marks.
struct DropdownChoice {
  int value;
  QString label;
};
struct DropdownView {
  QString trigger_label;      // empty when no choice matches
  std::vector<bool> checked;  // per choice, in order
};
DropdownView dropdown_view(const std::vector<DropdownChoice>& choices, std::optional<int> current,
                           const std::optional<QString>& explicit_label = std::nullopt);
inline constexpr float kDropdownMenuMinWidth = 200;
// "dropdown-menu:" followed by the trigger's id.
QString dropdown_popover_id(const QString& trigger_id);

// The copy button's id hash: SipHash-1-3 of the UTF-8 text followed by the byte 0xFF.
std::uint64_t copy_code_hash(const QString& code);
// ("copy-code", hash) as an element id.
QString copy_code_id(const QString& code);

}  // namespace qc::metal
