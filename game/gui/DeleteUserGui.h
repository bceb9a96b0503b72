#pragma once
// The delete-user confirmation. A stand-in: it shows nothing yet.
#include "game/gui/GameDialog.h"

class DeleteUserGui : public GameDialog {};
