#pragma once
// The inputs the settings window keeps for the Connections page: this machine's link port (its
// commit is the engine's) and the name, pairing code and key of a linked environment to add. They
// live as long as the window; the page reads them when an environment is added and clears them.
#include <QtCore/QString>

namespace qc::ui {

inline constexpr const char* kConnectionNamePlaceholder = "Name (optional), such as Studio desktop";
inline constexpr const char* kConnectionPairingPlaceholder = "Pairing code, or 192.168.2.10";
inline constexpr const char* kConnectionKeyPlaceholder = "Key (not needed with a pairing code)";
inline constexpr const char* kConnectionPortPlaceholder = "47823";

struct ConnectionInputs {
  QString name;
  QString pairing;
  QString key;  // shown masked
  bool environment_form_open = false;

  // After an environment was added, or its form cancelled.
  void clear() {
    name.clear();
    pairing.clear();
    key.clear();
  }
};

}  // namespace qc::ui
