#include "engine/SplitGrid.h"
