#pragma once

#include <QSize>
#include <QString>

namespace qc {

// Every option the program sets on its one window.
struct MainWindowOptions {
  QSize size{1280, 840};
  QSize minimum_size{820, 520};
  QString title = QStringLiteral("Quorline Rido");
  QString app_id = QStringLiteral("quorline-code");
};

MainWindowOptions main_window_options();

}  // namespace qc
