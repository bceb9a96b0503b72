#include "game/gui/EducationHolder.h"

#include "game/main/Main.h"
#include "game/util/HintManager.h"

void EducationHolder::Start(const std::string& fileName, uint32_t screen, uint8_t flag) {
  mScreen = screen;
  delete mEducation;
  mEducation = new Education(fileName);
  mEducation->Start();
  mEducation->Load();
  mEducation->mEnabledByte = flag;
  if (flag) return;
  if (Main* main = Main::Instance())
    if (main->mHintManager) main->mHintManager->HideCurrent();
}
