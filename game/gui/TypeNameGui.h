#pragma once
// The user-name entry. A stand-in: it shows nothing yet.
#include "game/gui/GameDialog.h"

class TypeNameGui : public GameDialog {};
