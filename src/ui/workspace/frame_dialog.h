#pragma once
// The frame's dialog for a feature's content: a title, the content's own view (a QML component
// bound to the content model) and the footer buttons the content names. A footer button closes
// the dialog first and then runs; Escape and the backdrop dismiss it, running nothing.

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtQml/qqmlregistration.h>

namespace qc::ui {

struct DialogButtonView {
  Q_GADGET
  QML_VALUE_TYPE(dialogButtonView)
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(bool primary MEMBER primary)
  Q_PROPERTY(bool enabled MEMBER enabled)

 public:
  QString id;
  QString label;
  bool primary = false;
  bool enabled = true;
  bool operator==(const DialogButtonView&) const = default;
};

// What a feature shows in the frame's dialog.
class DialogContent : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("A feature's dialog content")
  Q_PROPERTY(QList<qc::ui::DialogButtonView> buttons READ buttons NOTIFY changed)

 public:
  using QObject::QObject;
  virtual QList<DialogButtonView> buttons() const = 0;
  // A footer button (disabled ones do nothing); the frame has closed the dialog already.
  Q_INVOKABLE void press(const QString& id);

 signals:
  void changed();
  void closeRequested();

 protected:
  virtual void pressed(const QString& id) = 0;
};

class FrameDialogModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Opened by the workspace frame")
  Q_PROPERTY(bool open READ is_open NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(int width READ width NOTIFY changed)
  Q_PROPERTY(QUrl component READ component NOTIFY changed)
  Q_PROPERTY(qc::ui::DialogContent* content READ content_model NOTIFY changed)

 public:
  using QObject::QObject;
  ~FrameDialogModel() override;

  // Shows `content` (the dialog owns it from now on); an open dialog is dismissed first.
  void show(QString title, int width, QUrl component, DialogContent* content);
  // Closes without running anything (Escape, the backdrop, the close control).
  Q_INVOKABLE void dismiss();

  bool is_open() const { return content_ != nullptr; }
  QString title() const { return title_; }
  int width() const { return width_; }
  QUrl component() const { return component_; }
  QObject* content() const { return content_; }
  DialogContent* content_model() const { return content_; }

 signals:
  void changed();
  // About to show, before its view takes the keys (nothing in QML follows it).
  void opening();

 private:
  QString title_;
  int width_ = 480;
  QUrl component_;
  QPointer<DialogContent> content_;
};

}  // namespace qc::ui
