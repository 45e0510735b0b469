#include "frmAdjust.h"
