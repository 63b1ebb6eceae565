#pragma once
// The one confirmation dialog a window shows at a time.
#include <functional>

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

namespace qc::toolkit {

struct DialogContent {
  QString title;
  QString text;
  QString confirm_text = QStringLiteral("OK");
  QString cancel_text = QStringLiteral("Cancel");
  std::function<void()> on_confirm;  // after the dialog has closed
  std::function<void()> on_close;    // whichever way it closes
};

class DialogModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("DialogModel belongs to a RootView")
  Q_PROPERTY(bool open READ is_open NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString text READ text NOTIFY changed)
  Q_PROPERTY(QString confirmText READ confirm_text NOTIFY changed)
  Q_PROPERTY(QString cancelText READ cancel_text NOTIFY changed)

 public:
  explicit DialogModel(QObject* parent = nullptr) : QObject(parent) {}

  // Shows `content`; a dialog already open is closed first (as if dismissed).
  void show(DialogContent content);
  Q_INVOKABLE void confirm();
  Q_INVOKABLE void dismiss();
  // Keys pressed while the dialog has the focus: Enter confirms, Escape dismisses, Tab stays
  // inside. Answers whether the key was used.
  Q_INVOKABLE bool handleKey(int key);

  bool is_open() const { return open_; }
  QString title() const { return content_.title; }
  QString text() const { return content_.text; }
  QString confirm_text() const { return content_.confirm_text; }
  QString cancel_text() const { return content_.cancel_text; }

 signals:
  void changed();

 private:
  // Closes and answers the closed dialog's content.
  DialogContent take();

  bool open_ = false;
  DialogContent content_;
};

}  // namespace qc::toolkit
