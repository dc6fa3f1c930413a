#include "engine/ImportText.h"
