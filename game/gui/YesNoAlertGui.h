#pragma once
// A yes/no confirmation. A stand-in: it shows nothing yet.
#include "game/gui/GameDialog.h"

class YesNoAlertGui : public GameDialog {};
