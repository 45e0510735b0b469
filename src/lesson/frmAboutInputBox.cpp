#include "frmAboutInputBox.h"
