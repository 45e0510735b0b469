#include "frmOfftask.h"
