#pragma once

// Test helper: settings with the program's default separator and
// percentages, whatever a settings file beside the test says.

#include "settings/Settings.h"

#include <QString>

inline void setDefaults(TSettings &s)
{
    s.AgentsSeparator = QStringLiteral("&");
    s.TwoAgents_Per1 = s.TwoAgents_Per2 = 50;
    s.ThreeAgents_Per1 = s.ThreeAgents_Per2 = s.ThreeAgents_Per3 = 33;
    s.FourAgents_Per1 = s.FourAgents_Per2 = s.FourAgents_Per3 = s.FourAgents_Per4 = 25;
    s.FiveAgents_Per1 = s.FiveAgents_Per2 = s.FiveAgents_Per3 = s.FiveAgents_Per4 = s.FiveAgents_Per5 = 20;
}
