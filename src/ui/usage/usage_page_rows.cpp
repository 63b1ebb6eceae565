// The page rows are value types that QML reads; their meta-objects are made from this file.
#include "ui/usage/usage_page_rows.h"
