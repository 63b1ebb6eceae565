#include "main/main_window.h"

namespace qc {

MainWindowOptions main_window_options() { return {}; }

}  // namespace qc
