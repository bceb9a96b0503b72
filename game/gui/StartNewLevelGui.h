#pragma once
// The dialog before a level starts. A stand-in: it shows nothing yet.
#include "game/gui/GameDialog.h"

class StartNewLevelGui : public GameDialog {};
