#include "ui/settings/settings_qml_types.h"
