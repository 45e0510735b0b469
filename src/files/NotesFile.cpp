#include "NotesFile.h"
