/*
 * Holds the one shell pointer behind both functions; null is swapped for the silent shell, so it
 * always points somewhere.
 */
#include "game/game/LevelShell.h"

#include "game/util/ProgressScreen.h"

namespace {
LevelShell gSilentShell;
LevelShell* gShell = &gSilentShell;
}  // namespace

std::unique_ptr<ProgressScreen> LevelShell::MakeLevelLoadScreen() { return nullptr; }

LevelShell& _GetLevelShell() { return *gShell; }

void SetLevelShell(LevelShell* shell) { gShell = shell ? shell : &gSilentShell; }
