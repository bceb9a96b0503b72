#pragma once
// Particle effects read from small files in a temporary data folder, with
// the particle manager, run on a fixed step from a seeded generator.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/particle/ParticleManager.h"
#include "engine/util/Random.h"
#include "tests/engine/drawables/DrawableWorld.h"

namespace TestSupport {

class ParticleWorld {
 public:
  explicit ParticleWorld(bool gl = false) : mWorld(gl) {
    Orvik::SeedRand(12345);
    // 8 x 8 white.
    mWorld.Write("dot.png", EncodePng(8, 8, SolidPixels(8, 8, {255, 255, 255, 255})));
    mManager = std::make_unique<Orvik::ParticleManager>();
  }
  ~ParticleWorld() {
    mManager->ClearQueue(mQueue);
    mRunning.clear();
    mManager.reset();
  }

  // A prototype of one emitter drawing "dot.png", with the keys given.
  const Orvik::ParticlePrototype* Prototype(const std::string& keys) {
    return PrototypeOf("Fx = { { Sprite = { Image = \"dot.png\" }, " + keys + " } }");
  }
  const Orvik::ParticlePrototype* PrototypeOf(const std::string& text) {
    const std::string name = "fx" + std::to_string(mFiles++) + ".particle";
    mWorld.Write(name, text);
    return mManager->CreatePrototype(name, "Fx");
  }
  // A running copy held by the world, which outlives its emitters' end.
  Orvik::ParticleSystem* Play(const std::string& keys) {
    mRunning.push_back(Orvik::ParticleManager::Copy(*Prototype(keys)));
    return mRunning.back().get();
  }

  // One fixed step of the held copies and of the queue.
  void Step(float dt) {
    for (auto& running : mRunning) running->Update(dt);
    mManager->UpdateQueue(mQueue, dt);
  }

  DrawableWorld mWorld;
  std::unique_ptr<Orvik::ParticleManager> mManager;
  Orvik::ParticleQueue mQueue;
  std::vector<std::unique_ptr<Orvik::ParticleSystem>> mRunning;

 private:
  int mFiles = 0;
};

}  // namespace TestSupport
