// The frame: everything drawn in one pass of the frame loop, and the state
// it keeps between frames (the light, the board's half turn).
#pragma once

// The one light, x, y, z, w; (40, 50, 40, 1) at program start, set per side
// when a game starts, movable with the light keys.
extern float lightPosition[4];

// The board's half turn between turns at one computer: the angle drawn now,
// the angle the scene rests at (0 or 180), and +1 or -1 for the direction of
// the next turn.
extern double turnAngle;
extern double restAngle;
extern double turnSign;
