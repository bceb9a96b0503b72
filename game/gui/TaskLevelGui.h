#pragma once
// The level task window, shown when a level starts. A stand-in: it shows
// nothing yet.
#include "game/gui/GameDialog.h"

class TaskLevelGui : public GameDialog {};
