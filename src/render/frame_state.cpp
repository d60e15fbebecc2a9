// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/frame.h"

#include "game/game.h"

float lightPosition[4] = {StartLightPosition[0], StartLightPosition[1], StartLightPosition[2],
                          StartLightPosition[3]};
double turnAngle = 0.0;
double restAngle = 0.0;
double turnSign = 1.0;

float BoardAngle()
{
    return static_cast<float>(game.boardTurning ? turnAngle : restAngle);
}
