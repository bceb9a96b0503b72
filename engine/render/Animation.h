#pragma once
// The key frames of one animation of a skeleton: the frame times of
// "TimeList" and, per frame, one key for each bone in the skeleton's
// creation order. The engine only loads them; the characters play them.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/BoneKey.h"

namespace Orvik {

class LuaScript;
class Skeleton;

class Animation {
 public:
  struct _KeyFrame {
    float mTime = 0.0f;
    // One per bone that had a row for this frame, in bone order.
    std::vector<std::unique_ptr<BoneKey>> mKeys;
    std::string mName;
  };
  // A named record kept for the playing side.
  struct Record {
    std::string mText;
  };

  Animation() = default;
  virtual ~Animation();
  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;

  // Reads the animation file for that skeleton; a missing file or
  // "TimeList" leaves no key frames, a bone without its table is logged and
  // its keys are missing.
  void Load(const std::string& file, const Skeleton& skeleton);

  std::vector<std::unique_ptr<_KeyFrame>> mKeyFrames;
  std::string mName;
  std::string mFile;
  std::vector<std::unique_ptr<Record>> mRecords;

 private:
  void Read(LuaScript& script, const Skeleton& skeleton);
};

}  // namespace Orvik
