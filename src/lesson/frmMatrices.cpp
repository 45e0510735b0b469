#include "frmMatrices.h"
