#pragma once
// The user selection. A stand-in: it shows nothing yet.
#include "game/gui/GameDialog.h"

class PlayerSelectGui : public GameDialog {};
