#include "dlgFieldNote.h"
