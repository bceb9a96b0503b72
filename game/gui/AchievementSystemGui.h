#pragma once
// The achievements screen. A stand-in: it shows nothing yet.
#include "game/gui/GameDialog.h"

class AchievementSystemGui : public GameDialog {};
