#include "engine/Amount.h"
