#include "main/app.h"
