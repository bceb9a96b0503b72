#pragma once
// The managers a screen of windows and dialogs runs on, over a bench
// screen's render system: strings, sprites, effects, input, a timer of the
// bench's fixed step, fonts and the GUI, and a render texture to draw into.
#include "engine/app/InputManager.h"
#include "engine/app/TimerManager.h"
#include "engine/gui/FontManager.h"
#include "engine/gui/GuiManager.h"
#include "engine/particle/ParticleManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteManager.h"
#include "engine/render/Texture.h"
#include "engine/script/LocaleManager.h"

class BenchGuiWorld {
 public:
  BenchGuiWorld(Orvik::RenderSystem& render, float step);

  Orvik::LocaleManager mLocale;
  Orvik::SpriteManager mSprites;
  Orvik::ParticleManager mParticles;
  Orvik::InputManager mInput;
  Orvik::TimerManager mTimer;
  Orvik::FontManager mFonts;
  Orvik::GuiManager mGui;
  Orvik::Texture* mTarget = nullptr;  // the texture manager's
};
