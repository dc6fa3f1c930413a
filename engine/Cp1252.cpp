#include "engine/Cp1252.h"
