#pragma once
// The settings window's state until its pages are built: whether it shows in place of the
// workspace, on which page, and the project it is scoped to.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqml.h>

#include <optional>
#include <string>

namespace qc::ui {

// The titles of the window's pages, in the navigation's order.
bool is_settings_page(const std::string& title);

class SettingsWindow : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the settings feature")
  Q_PROPERTY(bool open READ is_open NOTIFY changed)
  Q_PROPERTY(QString page READ page NOTIFY changed)
  // The project folder the window is scoped to; empty for the whole program.
  Q_PROPERTY(QString project READ project NOTIFY changed)
  // The heading: the page, or "Settings"; and the line that says it is not built yet.
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString note READ note NOTIFY changed)

 public:
  explicit SettingsWindow(QObject* parent = nullptr) : QObject(parent) {}

  bool is_open() const { return open_; }
  QString page() const { return page_; }
  QString project() const { return project_; }
  QString title() const { return page_.isEmpty() ? QStringLiteral("Settings") : page_; }
  QString note() const;

  // Opens it or closes it, for the whole program.
  void toggle();
  // Opens it on a page (scoped to a project's folder, or to none).
  void open_page(const QString& page, const QString& project = {});
  // Opens it, on the section's page when the section names one; the page stays otherwise.
  void open_section(const std::optional<std::string>& section);
  Q_INVOKABLE void close();

 signals:
  void changed();

 private:
  bool open_ = false;
  QString page_;
  QString project_;
};

}  // namespace qc::ui
