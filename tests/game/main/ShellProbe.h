#pragma once
// A scene object that writes what happens to it into a shared journal:
// "a:load", "a:start", "a:update", "a:draw0" (with its draw pass), "a:on",
// "a:off", "~a".
#include <string>
#include <vector>

#include "game/util/Blank.h"

using Journal = std::vector<std::string>;

class Probe : public Blank {
 public:
  Probe(std::string name, Journal& journal, bool result = true)
      : mName(std::move(name)), mJournal(journal), mResult(result) {}
  ~Probe() override { mJournal.push_back("~" + mName); }
  void Load() override { mJournal.push_back(mName + ":load"); }
  void Start() override { mJournal.push_back(mName + ":start"); }
  bool Update(Real) override {
    mJournal.push_back(mName + ":update");
    return mResult;
  }
  void Draw() override { mJournal.push_back(mName + ":draw" + std::to_string(mDrawPass)); }
  void SetEnabled(bool en) override {
    Blank::SetEnabled(en);
    mJournal.push_back(mName + (en ? ":on" : ":off"));
  }

  std::string mName;
  Journal& mJournal;
  bool mResult;
};
