#include "ui/settings/archive_rows_type.h"
