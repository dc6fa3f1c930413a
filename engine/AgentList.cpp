#include "engine/AgentList.h"
