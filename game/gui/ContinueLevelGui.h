#pragma once
// The offer to continue a saved level. A stand-in: it shows nothing yet.
#include "game/gui/GameDialog.h"

class ContinueLevelGui : public GameDialog {};
