/*
 * Keeps the options window and the running game's settings in step. Start and SetEnabled copy the
 * current state into the controls, and Update sends slider changes to the sound manager. The check
 * boxes wait for OK, where OnClick applies them, saves the settings and closes. OnClosed then
 * picks the next dialog from mReturnToMenu.
 */
#include "game/gui/Options.h"

#include "engine/app/Application.h"
#include "engine/gui/GuiCheckBox.h"
#include "engine/gui/GuiSlider.h"
#include "engine/platform/Window.h"
#include "engine/render/CursorManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "game/gui/EducationHolder.h"
#include "game/gui/GuiWindow.h"
#include "game/main/Main.h"
#include "game/profile/Profile.h"
#include "game/main/GameApplication.h"

// Null without a window, or when the named element is missing or not a slider, so callers test the
// result.
Orvik::GuiSlider* Options::Slider(const char* name) const {
  return mWindow ? dynamic_cast<Orvik::GuiSlider*>(mWindow->GetByName(name)) : nullptr;
}

Orvik::GuiCheckBox* Options::CheckBox(const char* name) const {
  return mWindow ? dynamic_cast<Orvik::GuiCheckBox*>(mWindow->GetByName(name)) : nullptr;
}

namespace {
// Null while there is no Main; the tips box is then neither filled nor applied.
EducationHolder* Tutorial() {
  Main* main = Main::Instance();
  return main ? main->mEducation : nullptr;
}
}  // namespace

void Options::ShowVolumes() {
  const Orvik::SoundManager* sounds = Orvik::SoundManager::Instance();
  if (!sounds) return;
  if (Orvik::GuiSlider* music = Slider("OPT_MUSIC_SLIDER")) music->SetValue(sounds->GetMusicVolume());
  if (Orvik::GuiSlider* sound = Slider("OPT_SOUND_SLIDER")) sound->SetValue(sounds->GetSoundVolume());
}

void Options::Start() {
  Update(0.0);
  if (!mWindow) return;
  if (EducationHolder* tutorial = Tutorial())
    if (Orvik::GuiCheckBox* box = CheckBox("OPT_EDUCATION_CHECKBOX")) box->mChecked = tutorial->mEnabled ? 1 : 0;
  ShowVolumes();
}

void Options::SetEnabled(bool en) {
  // Cleared on enabling and disabling alike, so whoever wants the way back to the pause menu must
  // set the flag after this call.
  mReturnToMenu = 0;
  GameDialog::SetEnabled(en);
  if (!en || !mWindow) return;
  ShowVolumes();
  if (EducationHolder* tutorial = Tutorial())
    if (Orvik::GuiCheckBox* box = CheckBox("OPT_EDUCATION_CHECKBOX")) box->mChecked = tutorial->mEnabled ? 1 : 0;
  // The box means full screen while the application keeps windowed, so the value is inverted here
  // and again on OK.
  if (const Orvik::Application* app = Orvik::Application::mInstance)
    if (Orvik::GuiCheckBox* box = CheckBox("OPT_FULLSCREEN_CHECKBOX")) box->mChecked = app->mWindowed ? 0 : 1;
  if (Orvik::GuiCheckBox* box = CheckBox("OPT_PRETTYCURSOR_CHECKBOX")) box->mChecked = gPrettyCursor ? 1 : 0;
}

bool Options::Update(Real eltime) {
  // Sliders count only while the window is in its showing state.
  if (mWindow && mWindow->mState == GuiWindow::kShowing) {
    Orvik::SoundManager* sounds = Orvik::SoundManager::Instance();
    Orvik::GuiSlider* music = Slider("OPT_MUSIC_SLIDER");
    if (music && music->mValue != music->mLastValue) {
      // Remembering the value makes each change reach the sound manager once. A slider going from
      // 0.5 to 0.7 sets the volume in that frame, and the next frame finds both values equal.
      music->mLastValue = music->mValue;
      if (sounds) sounds->SetVolume(music->mValue, Orvik::Sound::kTypeStreamed);
    }
    Orvik::GuiSlider* sound = Slider("OPT_SOUND_SLIDER");
    if (sound && sound->mValue != sound->mLastValue) {
      sound->mLastValue = sound->mValue;
      if (sounds) sounds->SetVolume(sound->mValue, Orvik::Sound::kTypeStatic);
    }
  }
  return GameDialog::Update(eltime);
}

void Options::OnClick(const std::string& name) {
  if (name != "OPT_OK_BUTTON") return;
  PlayClick();
  if (EducationHolder* tutorial = Tutorial())
    if (Orvik::GuiCheckBox* box = CheckBox("OPT_EDUCATION_CHECKBOX")) tutorial->mEnabled = box->mChecked ? 1 : 0;
  if (Orvik::Application* app = Orvik::Application::mInstance)
    if (Orvik::GuiCheckBox* box = CheckBox("OPT_FULLSCREEN_CHECKBOX")) app->ResetDevice(!box->mChecked);
  if (Orvik::GuiCheckBox* box = CheckBox("OPT_PRETTYCURSOR_CHECKBOX")) {
    gPrettyCursor = box->mChecked != 0;
    // The system arrow is the opposite of the game's own cursor: with the box checked,
    // mArrowWanted becomes 0.
    if (Orvik::CursorManager* cursor = Orvik::CursorManager::Instance()) cursor->mArrowWanted = gPrettyCursor ? 0 : 1;
    // The arrow shows or hides at once, without waiting for a mouse move.
    Orvik::Platform::Window::ShowSystemCursor(!gPrettyCursor);
  }
  // Saving comes after the boxes are applied, so the new values are in place when the settings are
  // written.
  if (Profile* profile = Profile::Instance()) profile->SaveSettings();
  Close(0);
}

bool Options::OnClosed(int) {
  // Copied first, because SetEnabled clears the flag and the steps below disable the window and
  // show another dialog.
  const bool back = mReturnToMenu != 0;
  if (mWindow) {
    mWindow->mVisible = 0;
    mWindow->SetDisabled(true);
  }
  ShowDialog(back ? GMT_GAME_MENU : GMT_NONE);
  return true;
}
