#pragma once
// The usage-hub editor of the settings window: the configured hubs with a Remove button each,
// and a form that adds one (name, address, management key). Hubs are never edited in place.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqml.h>

#include "ui/usage/usage_page_rows.h"

namespace qc::settings {
class SettingsService;
}

namespace qc::ui::usage {

class HubSettings : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the settings window")
  Q_PROPERTY(bool editing READ editing NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(QString nameText READ name_text NOTIFY inputsChanged)
  Q_PROPERTY(QString urlText READ url_text NOTIFY inputsChanged)
  Q_PROPERTY(QString keyText READ key_text NOTIFY inputsChanged)
  Q_PROPERTY(QList<qc::ui::usage::HubRowView> hubs READ hubs NOTIFY changed)
  Q_PROPERTY(bool noHubsNote READ no_hubs_note NOTIFY changed)

 public:
  static constexpr const char* kNamePlaceholder = "CLIProxyAPI";
  static constexpr const char* kUrlPlaceholder = "http://127.0.0.1:8317";
  static constexpr const char* kKeyPlaceholder = "Management key";

  // Writes through `settings` (none: nothing is written); reads the hubs from the store.
  explicit HubSettings(settings::SettingsService* settings, QObject* parent = nullptr);

  bool editing() const { return editing_; }
  QString error() const { return error_; }
  QString name_text() const { return name_; }
  QString url_text() const { return url_; }
  QString key_text() const { return key_; }
  // The hubs of the settings, in order, read afresh.
  QList<HubRowView> hubs() const;
  // "No hubs configured." shows while the form is closed and there is no hub.
  bool no_hubs_note() const;

  // What the three inputs hold (each edit of the field).
  Q_INVOKABLE void setName(const QString& text);
  Q_INVOKABLE void setUrl(const QString& text);
  Q_INVOKABLE void setKey(const QString& text);
  // "Add hub": empties the inputs and opens the form, the name input taking the keys.
  Q_INVOKABLE void clear();
  // "Cancel": closes the form; the inputs keep their text until the next clear().
  Q_INVOKABLE void cancel();
  // "Save": without a URL the form stays open with "The hub needs a URL."; else the hub is
  // added (a blank name is "CLIProxyAPI") and the form closes.
  Q_INVOKABLE void save();
  // "Remove" of the hub at that position.
  Q_INVOKABLE void remove(int index);

 signals:
  void changed();
  void inputsChanged();
  // Move the keys into the name input.
  void focusNameRequested();

 private:
  settings::SettingsService* settings_;
  bool editing_ = false;
  QString error_;
  QString name_, url_, key_;
};

}  // namespace qc::ui::usage
