#include "SurFile.h"
