#pragma once
// What every cut-scene shares: its captions (string-table keys named by the
// globals of "scene_text_data.lua"), the caption's fade, the scene clock,
// the black overlay a scene fades out under, and the mesh-list layers and
// particle effects its timeline shows, hides and moves.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/particle/ParticleSystem.h"
#include "engine/util/Colour.h"

namespace Orvik {
class AnimatedMesh;
class Sprite;
class Text;
}  // namespace Orvik
class AniMeshContainer;

class ClipScene {
 public:
  // A mesh-list file the timeline shows and hides as a whole.
  struct Layer {
    // The meshes of the file; a mesh the timeline names past the file's
    // last is skipped (the shortfall is logged once, at load).
    Orvik::AnimatedMesh* Mesh(int index) const;
    void Load(const char* file, bool imageList, int meshesUsed);
    void Release();
    bool Update(float dt);
    void Draw(int x = 0, int y = 0);
    // The mesh's colour; (1, 1, 1, 0) hides it.
    void Tint(int index, const Orvik::Colour& colour);

    uint8_t mVisible = 0;
    AniMeshContainer* mMeshes = nullptr;  // owned
  };

  // A particle effect stepped by its own running time.
  struct Effect {
    void Create(const char* file, const char* table);
    void Release();
    void Step(float dt);
    void Draw();

    uint8_t mActive = 0;
    std::unique_ptr<Orvik::ParticleSystem> mSystem;
  };

  static constexpr const char* kCaptionFile = "clip_text.lua";
  static constexpr const char* kCaptionKeysFile = "scene_text_data.lua";

  ClipScene();
  virtual ~ClipScene();
  ClipScene(const ClipScene&) = delete;
  ClipScene& operator=(const ClipScene&) = delete;

  virtual void Init() {}
  virtual void Release() = 0;
  // False once the scene has ended.
  virtual bool Update() { return true; }
  virtual void Draw() {}

  // The caption keys, in caption order; a global missing or not a string
  // leaves an empty key, which shows nothing.
  void LoadCaptions(std::initializer_list<const char*> globals);
  // The black full-screen overlay, transparent.
  void CreateOverlay();
  void ReleaseOverlay();
  // time += |frame time|; the step taken.
  float Advance();
  // The frame time as the draw sees it (signed).
  static float FrameTime();

  bool Between(float a, float b) const { return a < mTime && mTime < b; }
  void CaptionIn(int index, float dt);
  void CaptionOut(float dt);
  void OverlayUp(float dt);
  void DrawOverlay();
  void DrawCaption();

  std::unique_ptr<Orvik::Text> mCaptionText;
  std::vector<std::string> mCaptions;
  int32_t mCaptionIndex = -1;
  Orvik::Colour mCaptionColour{1.0f, 1.0f, 1.0f, 0.0f};
  float mTime = 0.0f;
  Orvik::Sprite* mOverlay = nullptr;  // owned by the sprite manager
};
