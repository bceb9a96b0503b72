#pragma once
// The level statistics window, shown one second after a level is won. A
// stand-in: it shows nothing yet.
#include "game/gui/GameDialog.h"

class LevelStatisticsWindow : public GameDialog {};
