#include "ObservationFiles.h"
