#include "EpsFile.h"
