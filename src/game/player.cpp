#include "game/player.h"

CPlayer players[2];
