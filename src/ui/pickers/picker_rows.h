#pragma once
// What the pickers' QML binds to, as typed values: the model picker's rail buttons and model rows,
// and the rows of the access and reasoning popovers. Texts (keycap, star tooltip, tag) are
// decided here; QML only lays them out.
#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QString>

#include <vector>

#include "ui/pickers/access_popover.h"
#include "ui/pickers/model_picker_view.h"

namespace qc::pickers {

struct RailButtonView {
  Q_GADGET
  QML_VALUE_TYPE(railButtonView)
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString tooltip MEMBER tooltip)
  Q_PROPERTY(QString badge MEMBER badge)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(QString iconTint MEMBER icon_tint)
  Q_PROPERTY(bool favorites MEMBER favorites)
  Q_PROPERTY(bool selected MEMBER selected)

 public:
  QString id, tooltip, badge, icon;
  QString icon_tint;  // Claude's mark keeps its own colour; empty: the text colour
  bool favorites = false;
  bool selected = false;
  bool operator==(const RailButtonView&) const = default;
};

struct ModelRowView {
  Q_GADGET
  QML_VALUE_TYPE(modelRowView)
  Q_PROPERTY(QString key MEMBER key)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString caption MEMBER caption)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(QString iconTint MEMBER icon_tint)
  Q_PROPERTY(QString keycap MEMBER keycap)
  Q_PROPERTY(bool isNew MEMBER is_new)
  Q_PROPERTY(bool current MEMBER current)
  Q_PROPERTY(bool locked MEMBER locked)
  Q_PROPERTY(bool starred MEMBER starred)
  Q_PROPERTY(QString starIcon MEMBER star_icon)
  Q_PROPERTY(QString starTooltip MEMBER star_tooltip)

 public:
  QString key, name, caption, icon, icon_tint;
  QString keycap;  // "Ctrl+1" to "Ctrl+9"; empty past nine
  bool is_new = false, current = false, locked = false, starred = false;
  QString star_icon, star_tooltip;
  bool operator==(const ModelRowView&) const = default;
};

// A row of the access or the reasoning popover.
struct OptionRowView {
  Q_GADGET
  QML_VALUE_TYPE(optionRowView)
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString description MEMBER description)
  Q_PROPERTY(QString tag MEMBER tag)
  Q_PROPERTY(bool disabled MEMBER disabled)
  Q_PROPERTY(bool selected MEMBER selected)

 public:
  QString id, icon, label, description;
  QString tag;  // "Default" for the agent's default reasoning
  bool disabled = false;
  bool selected = false;
  bool operator==(const OptionRowView&) const = default;
};

QList<RailButtonView> rail_button_views(const std::vector<RailButton>& rail);
QList<ModelRowView> model_row_views(const std::vector<PickerRow>& rows);
QList<OptionRowView> access_row_views(const std::vector<AccessRow>& rows);
QList<OptionRowView> reasoning_row_views(const std::vector<ReasoningRow>& rows);
// "12 models" beside the legacy group's header.
QString legacy_count_text(std::size_t count);

}  // namespace qc::pickers
