#include "frmInput1.h"
