/*
 * Swaps the running tutorial for a new one and tells whether its current tip is counting down or
 * already shown; both work on the one tutorial held in mEducation.
 */
#include "game/gui/EducationHolder.h"

#include "game/main/Main.h"
#include "game/records/SaveLoadManager.h"
#include "game/util/HintManager.h"

void EducationHolder::Start(bool enabled, const std::string& fileName, uint32_t screen) {
  mScreen = screen;
  delete mEducation;
  mEducation = nullptr;
  mEducation = new Education(fileName, screen == 0 ? SaveLoadManager::Instance() : nullptr);
  // Off the level screen the tips do not follow a level chooser.
  mEducation->mChooses = screen == 0;
  mEducation->Start();
  mEducation->Load();
  mEducation->mEnabledByte = enabled ? 1 : 0;
  if (enabled) return;
  if (Main* main = Main::Instance())
    if (main->mHintManager) main->mHintManager->HideCurrent();
}

bool EducationHolder::HasActiveTip() const {
  if (!mEducation) return false;
  const auto group = mEducation->mGroups.find(mEducation->mIGroup);
  if (group == mEducation->mGroups.end()) return false;
  const int32_t local = group->second.mILocal;
  if (local < 0 || static_cast<std::size_t>(local) >= group->second.events.size()) return false;
  // A tip still waiting for its chooser holds -1 here and does not count.
  return group->second.events[static_cast<std::size_t>(local)].startTime >= 0.0f;
}
