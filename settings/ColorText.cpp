#include "settings/ColorText.h"
