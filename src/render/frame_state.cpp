#include "render/frame.h"

#include "game/game.h"

float lightPosition[4] = {40.0f, 50.0f, 40.0f, 1.0f};
double turnAngle = 0.0;
double restAngle = 0.0;
double turnSign = 1.0;

float BoardAngle()
{
    return static_cast<float>(game.boardTurning ? turnAngle : restAngle);
}
