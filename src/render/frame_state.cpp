#include "render/frame.h"

float lightPosition[4] = {40.0f, 50.0f, 40.0f, 1.0f};
float turnAngle = 0.0f;
float restAngle = 0.0f;
float turnSign = 1.0f;
