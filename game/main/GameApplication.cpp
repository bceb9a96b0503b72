#include "game/main/GameApplication.h"

int GameApplication::Start() { return 0; }
