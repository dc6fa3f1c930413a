#include "engine/SplitEngine.h"
