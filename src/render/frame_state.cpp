// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/frame.h"

// Defines the shared light's storage, copied element by element because one array cannot
// initialise another.
float lightPosition[4] = {StartLightPosition[0], StartLightPosition[1], StartLightPosition[2],
                          StartLightPosition[3]};
