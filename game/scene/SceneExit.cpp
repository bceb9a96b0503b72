/*
 * Holds one unowned pointer, so an installed exit must outlive its use.
 */
#include "game/scene/SceneExit.h"

namespace {

SceneExit gSilent;
SceneExit* gInstalled = nullptr;

}  // namespace

SceneExit& _GetSceneExit() { return gInstalled ? *gInstalled : gSilent; }

void SetSceneExit(SceneExit* exit) { gInstalled = exit; }
