#pragma once
// The about screen. A stand-in: it shows nothing yet.
#include "game/gui/GameDialog.h"

class AboutGui : public GameDialog {};
