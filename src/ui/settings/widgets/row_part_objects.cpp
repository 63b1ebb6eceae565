#include "ui/settings/widgets/row_part_objects.h"

#include <cstdint>
#include <iterator>

namespace qc::ui {

void RowPartObject::set(const RowPart& p) {
  using Notify = void (RowPartObject::*)();
  // By RowPartField.
  static constexpr Notify kSignals[] = {
      &RowPartObject::kindChanged,     &RowPartObject::idChanged,       &RowPartObject::labelChanged,
      &RowPartObject::iconChanged,     &RowPartObject::tooltipChanged,  &RowPartObject::textChanged,
      &RowPartObject::placeholderChanged, &RowPartObject::keyChanged,   &RowPartObject::toneChanged,
      &RowPartObject::checkedChanged,  &RowPartObject::disabledChanged, &RowPartObject::dimmedChanged,
      &RowPartObject::maskedChanged,   &RowPartObject::widthChanged,    &RowPartObject::sizeChanged,
      &RowPartObject::numberChanged,   &RowPartObject::lessChanged,     &RowPartObject::moreChanged,
      &RowPartObject::canLessChanged,  &RowPartObject::canMoreChanged,  &RowPartObject::currentChanged,
      &RowPartObject::choicesChanged,  &RowPartObject::menuChanged};
  static_assert(std::size(kSignals) == std::size_t(RowPartField::Count));
  std::uint32_t changed = differing_fields(p, part_);
  // A blank part shown for the first time announces its kind.
  if (!shown_) changed |= 1u << unsigned(RowPartField::Kind);
  shown_ = true;
  if (changed == 0) return;
  part_ = p;
  // Announced once every field is in: a binding woken by one reads the others as they are now.
  for (std::size_t i = 0; i < std::size(kSignals); ++i)
    if (changed & (1u << i)) (this->*kSignals[i])();
}

QObject* RowPartList::at(int i) const {
  if (i >= 0 && i < count_) return parts_[std::size_t(i)];
  // A binding of a part the row no longer has may run before its item goes: it reads a blank.
  if (!blank_) blank_ = new RowPartObject(const_cast<RowPartList*>(this));
  return blank_;
}

void RowPartList::set_parts(std::span<const RowPart> parts) {
  while (parts_.size() < parts.size()) parts_.push_back(new RowPartObject(this));
  for (std::size_t i = 0; i < parts.size(); ++i) parts_[i]->set(parts[i]);
  if (count_ == int(parts.size())) return;
  count_ = int(parts.size());
  emit countChanged();
}

}  // namespace qc::ui
