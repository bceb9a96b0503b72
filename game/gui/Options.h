#pragma once
// The options dialog (volumes, full screen, tips, cursor). A stand-in:
// it shows nothing yet.
#include "game/gui/GameDialog.h"

class Options : public GameDialog {};
