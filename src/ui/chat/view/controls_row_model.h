#pragma once
// The controls row under the composer: the model, reasoning, access and Plan/Build chips as the
// card's width fits them, the overflow popover's rows for what was folded, and the pickers the
// chips open. A part of the ChatView.
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <memory>

#include "ui/chat/composer/controls_row.h"
#include "ui/chat/view/composer_rows.h"

namespace qc::pickers {
class ModelPicker;
class AccessPicker;
class ReasoningPicker;
}  // namespace qc::pickers

Q_MOC_INCLUDE("ui/pickers/access_picker.h")
Q_MOC_INCLUDE("ui/pickers/model_picker.h")

namespace qc::chat {

class ChatView;

class ControlsRowModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the chat view")
  // The composer card's width, which the chips are fitted to (the next frame's layout).
  Q_PROPERTY(qreal width READ width WRITE set_width NOTIFY changed)
  Q_PROPERTY(qc::chat::ComposerControls chips READ chips NOTIFY changed)
  Q_PROPERTY(QList<qc::chat::OverflowRow> overflowRows READ overflow_rows NOTIFY changed)
  Q_PROPERTY(qc::pickers::ModelPicker* modelPicker READ model_picker NOTIFY pickersChanged)
  Q_PROPERTY(qc::pickers::AccessPicker* accessPicker READ access_picker NOTIFY pickersChanged)
  Q_PROPERTY(qc::pickers::ReasoningPicker* reasoningPicker READ reasoning_picker NOTIFY pickersChanged)

 public:
  explicit ControlsRowModel(ChatView& view);
  ~ControlsRowModel() override;

  qreal width() const { return width_; }
  void set_width(qreal width);
  ComposerControls chips() const;
  ControlsFit fit() const;
  QList<OverflowRow> overflow_rows() const;
  pickers::ModelPicker* model_picker() const { return model_picker_.get(); }
  pickers::AccessPicker* access_picker() const { return access_picker_.get(); }
  pickers::ReasoningPicker* reasoning_picker() const { return reasoning_picker_.get(); }

  void toggle_plan_mode();
  Q_INVOKABLE void togglePlan() { toggle_plan_mode(); }
  // The overflow's rows: "mode-chat", "mode-plan", "overflow-access-{mode}".
  Q_INVOKABLE void chooseOverflowRow(const QString& id);
  // The pickers over the view's session and catalog, made again when either changes.
  void rebuild_pickers();

 signals:
  void changed();
  void pickersChanged();
  void openProviderSettings();

 private:
  ChatView& view_;
  qreal width_ = 0;
  std::unique_ptr<pickers::ModelPicker> model_picker_;
  std::unique_ptr<pickers::AccessPicker> access_picker_;
  std::unique_ptr<pickers::ReasoningPicker> reasoning_picker_;
};

}  // namespace qc::chat
