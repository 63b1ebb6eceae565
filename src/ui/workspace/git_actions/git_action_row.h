#pragma once
// The project panel's git action row: the inert "Commit" before the status is known, the running
// action with its time, or the offered action with the options dropdown beside it.

#include <QtGui/QColor>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtQml/qqmlregistration.h>

#include "git/quick_actions.h"
#include "ui/metal/palette_link.h"
#include "workspace/thread_menus.h"
#include "ui/workspace/feature_host.h"

namespace qc {
class Workspace;
}

namespace qc::ui {


// The dropdown: its entries (label, icon, enabled; chosen: the kind's number) and the note.
Menu git_action_options_menu(const git::RepoStatus& status, bool has_open_pull_request);

class GitActionRow : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the project panel")
  // "inert", "busy" or "quick"
  Q_PROPERTY(QString form READ form NOTIFY changed)
  Q_PROPERTY(QString label READ label NOTIFY changed)
  Q_PROPERTY(QString icon READ icon NOTIFY changed)
  Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
  Q_PROPERTY(QString tooltip READ tooltip NOTIFY changed)
  Q_PROPERTY(QString busyText READ busy_text NOTIFY changed)
  Q_PROPERTY(QString elapsed READ elapsed NOTIFY changed)
  Q_PROPERTY(QColor textColor READ text_color NOTIFY changed)
  Q_PROPERTY(QObject* palette READ palette_object WRITE set_palette_object NOTIFY changed)

 public:
  GitActionRow(FeatureHost& host, QObject* parent = nullptr);

  QString form() const;
  QString label() const;
  QString icon() const;
  bool enabled() const;
  QString tooltip() const;
  QString busy_text() const;
  QString elapsed() const;
  QColor text_color() const;
  void set_palette(const metal::Palette& palette) { palette_.set_palette(palette); }

  // The quick button: the offered action (through the workspace's confirmation), or for a
  // blocked one an information toast with its label and reason.
  Q_INVOKABLE void click();
  Q_INVOKABLE void openOptions(qreal x, qreal y);
  // The workspace changed: the row reads it again (and times a running action).
  void refresh();

 signals:
  void changed();

 private:
  Workspace* ws() const;
  std::optional<git::GitActionHint> hint() const;
  QObject* palette_object() const { return palette_.object(); }
  void set_palette_object(QObject* o) { palette_.set_object(o); }

  HostPointer host_;
  QTimer tick_;
  metal::PaletteLink palette_{this, [this] { emit changed(); }};
};

}  // namespace qc::ui
