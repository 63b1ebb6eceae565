#pragma once
// What the composer card binds to, as typed values: the controls row, the footer, the attachment
// chips, the completion menu, the overflow popover and the right-click menu. Every text, colour
// and "shown" here is decided by the chat view; QML only lays them out.
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <filesystem>
#include <vector>

#include "ui/chat/composer/context_menu.h"

namespace qc::chat {

struct ComposerControls {
  Q_GADGET
  QML_VALUE_TYPE(composerControls)
  Q_PROPERTY(bool noProvider MEMBER no_provider)
  Q_PROPERTY(QString modelLabel MEMBER model_label)
  Q_PROPERTY(QString modelTooltip MEMBER model_tooltip)
  Q_PROPERTY(QString provider MEMBER provider)
  Q_PROPERTY(bool reasoningShown MEMBER reasoning_shown)
  Q_PROPERTY(QString reasoningLabel MEMBER reasoning_label)
  Q_PROPERTY(QString reasoningTooltip MEMBER reasoning_tooltip)
  Q_PROPERTY(bool accessShown MEMBER access_shown)
  Q_PROPERTY(QString accessLabel MEMBER access_label)
  Q_PROPERTY(QString accessIcon MEMBER access_icon)
  Q_PROPERTY(QString accessTooltip MEMBER access_tooltip)
  Q_PROPERTY(bool planShown MEMBER plan_shown)
  Q_PROPERTY(bool planActive MEMBER plan_active)
  Q_PROPERTY(QString planLabel MEMBER plan_label)
  Q_PROPERTY(QString planIcon MEMBER plan_icon)
  Q_PROPERTY(QString planTooltip MEMBER plan_tooltip)
  Q_PROPERTY(bool overflow MEMBER overflow)

 public:
  bool no_provider = false;
  QString model_label, model_tooltip, provider;
  bool reasoning_shown = false;
  QString reasoning_label;  // empty while the chip is shrunk to its icon
  QString reasoning_tooltip;
  bool access_shown = false;
  QString access_label, access_icon, access_tooltip;
  bool plan_shown = false, plan_active = false;
  QString plan_label, plan_icon, plan_tooltip;
  bool overflow = false;  // the "more" chip
  bool operator==(const ComposerControls&) const = default;
};

// The card's footer: attach, the context meter with its card, and one of send, stop, the plan's
// buttons or a multi-question prompt's buttons.
struct ComposerFooter {
  Q_GADGET
  QML_VALUE_TYPE(composerFooter)
  Q_PROPERTY(bool attachShown MEMBER attach_shown)
  Q_PROPERTY(bool meterShown MEMBER meter_shown)
  Q_PROPERTY(bool contextKnown MEMBER context_known)
  Q_PROPERTY(double contextValue MEMBER context_value)
  Q_PROPERTY(QString contextText MEMBER context_text)
  Q_PROPERTY(bool contextDanger MEMBER context_danger)
  Q_PROPERTY(QColor meterColor MEMBER meter_color)
  Q_PROPERTY(double contextRing MEMBER context_ring)
  Q_PROPERTY(QString cardUsage MEMBER card_usage)
  Q_PROPERTY(double cardFraction MEMBER card_fraction)
  Q_PROPERTY(QString cardCost MEMBER card_cost)
  Q_PROPERTY(bool refineShown MEMBER refine_shown)
  Q_PROPERTY(bool implementShown MEMBER implement_shown)
  Q_PROPERTY(bool stopShown MEMBER stop_shown)
  Q_PROPERTY(bool previousShown MEMBER previous_shown)
  Q_PROPERTY(QString previousIcon MEMBER previous_icon)
  Q_PROPERTY(QString previousLabel MEMBER previous_label)
  Q_PROPERTY(QString previousTooltip MEMBER previous_tooltip)
  Q_PROPERTY(bool advanceShown MEMBER advance_shown)
  Q_PROPERTY(QString advanceLabel MEMBER advance_label)
  Q_PROPERTY(bool advanceEnabled MEMBER advance_enabled)
  Q_PROPERTY(bool sendShown MEMBER send_shown)
  Q_PROPERTY(bool sendEnabled MEMBER send_enabled)
  Q_PROPERTY(QString sendIcon MEMBER send_icon)
  Q_PROPERTY(QString sendTooltip MEMBER send_tooltip)

 public:
  bool attach_shown = false;
  // The context meter: the ring's share and the hover card.
  bool meter_shown = false;
  bool context_known = false;
  double context_value = 0;  // of the window, 0 to 1
  QString context_text;      // "50%", "Unknown"
  bool context_danger = false;
  QColor meter_color;
  double context_ring = 0;  // never empty once the agent reported a size
  QString card_usage;
  double card_fraction = 0;
  QString card_cost;
  // A waiting plan: refine with the composer's text, else implement (here or in a new thread).
  bool refine_shown = false, implement_shown = false;
  bool stop_shown = false;
  // A multi-question prompt: previous, and next or submit.
  bool previous_shown = false;
  QString previous_icon, previous_label, previous_tooltip;
  bool advance_shown = false;
  QString advance_label;
  bool advance_enabled = false;
  bool send_shown = false, send_enabled = false;
  QString send_icon, send_tooltip;
  bool operator==(const ComposerFooter&) const = default;
};

struct AttachmentChip {
  Q_GADGET
  QML_VALUE_TYPE(attachmentChip)
  Q_PROPERTY(int index MEMBER index)
  Q_PROPERTY(bool image MEMBER image)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString path MEMBER path)
  Q_PROPERTY(QUrl source MEMBER source)
  Q_PROPERTY(QString size MEMBER size)
  Q_PROPERTY(QString removeTooltip MEMBER remove_tooltip)

 public:
  int index = 0;  // in the composer's attachments
  bool image = false;
  QString name, path;
  QUrl source;   // the file as an image source
  QString size;  // "10 B", "2 KB", "3.0 MB"; empty when unreadable
  QString remove_tooltip;
  bool operator==(const AttachmentChip&) const = default;
};

// One row of the "@", "$" and "/" menu.
struct CommandMenuRow {
  Q_GADGET
  QML_VALUE_TYPE(commandMenuRow)
  Q_PROPERTY(bool selected MEMBER selected)
  Q_PROPERTY(bool mention MEMBER mention)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(QString prefix MEMBER prefix)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString description MEMBER description)
  Q_PROPERTY(QString pill MEMBER pill)
  Q_PROPERTY(bool folder MEMBER folder)

 public:
  bool selected = false;
  bool mention = false;  // a file or folder (drawn smaller, with its icon)
  QString icon, prefix, label, description, pill;
  bool folder = false;
  bool operator==(const CommandMenuRow&) const = default;
};

// The overflow popover: a heading, a separator, the reasoning list, or an option.
struct OverflowRow {
  Q_GADGET
  QML_VALUE_TYPE(overflowRow)
  Q_PROPERTY(QString kind MEMBER kind)
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(bool selected MEMBER selected)

 public:
  QString kind;  // "heading", "separator", "reasoning", "option"
  QString id, label;
  bool selected = false;
  bool operator==(const OverflowRow&) const = default;
};

struct ContextMenuRow {
  Q_GADGET
  QML_VALUE_TYPE(contextMenuRow)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString action MEMBER action)
  Q_PROPERTY(bool enabled MEMBER enabled)
  Q_PROPERTY(bool separator MEMBER separator)

 public:
  QString label, action;
  bool enabled = true;
  bool separator = false;
  bool operator==(const ContextMenuRow&) const = default;
};

// The chip of the attachment at `index`: image or file by its extension, its size on disk.
AttachmentChip attachment_chip(const std::filesystem::path& path, int index);
QList<ContextMenuRow> context_menu_rows(const std::vector<ContextMenuEntry>& entries);

}  // namespace qc::chat
