#pragma once
// The production queues of the level's objects, which it draws as rows of
// order icons. A stand-in until the production queue is built: it keeps the
// queues registered with it and draws nothing.
#include <vector>

#include "engine/util/Singleton.h"
#include "game/main/Blank.h"

class EntityTask;

class EntityTaskManager : public Blank, public Orvik::Singleton<EntityTaskManager> {
 public:
  void Register(EntityTask* task) { mTasks.push_back(task); }

  void Load() override {}
  void Start() override {}
  bool Update(Real) override { return true; }
  void Draw() override {}

  std::vector<EntityTask*> mTasks;  // not owned
};

EntityTaskManager* _GetEntityTaskManager();
