// The cursor manager: when the system arrow shows, and what the device is
// handed as its cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/AnimatedSprite.h"
#include "engine/render/CursorManager.h"
#include "tests/engine/drawables/DrawableWorld.h"

using Orvik::CursorManager;

namespace {

// The first four flags are the input and arrowShows is the expected answer. The device's own
// cursor must be the reverse of it.
struct ArrowCase {
  std::string name;
  bool wanted;
  bool allowed;
  bool active;
  bool overClient;
  bool arrowShows;
};

void PrintTo(const ArrowCase& c, std::ostream* os) { *os << c.name; }

class ArrowFlags : public testing::TestWithParam<ArrowCase> {};

TEST_P(ArrowFlags, DecideTheSystemArrow) {
  const ArrowCase& c = GetParam();
  CursorManager cursors;
  cursors.mArrowWanted = c.wanted;
  cursors.mArrowAllowed = c.allowed;
  cursors.mOwnCursorShown = !c.arrowShows ? 0 : 1;  // the opposite of what must come out
  EXPECT_EQ(cursors.UpdateSystemCursor(c.active, c.overClient), c.arrowShows);
  EXPECT_EQ(cursors.mOwnCursorShown, c.arrowShows ? 0 : 1);
}

// Over the client area of an active window the arrow shows only when it is both wanted and
// allowed. Outside that area, or while the window is inactive, it shows whatever the two flags
// say.
const std::vector<ArrowCase> kArrowCases = {
    {"PrettyCursorHidesArrowOverActiveClient", false, true, true, true, false},
    {"PrettyCursorShowsArrowOutsideClient", false, true, true, false, true},
    {"PrettyCursorShowsArrowWhileInactive", false, true, false, true, true},
    {"ArrowWantedShowsOverClient", true, true, true, true, true},
    {"ArrowNotAllowedHidesOverClient", true, false, true, true, false},
    {"NeitherWantedNorAllowedHidesOverClient", false, false, true, true, false},
    {"NotAllowedStillShowsOutside", true, false, true, false, true},
};

INSTANTIATE_TEST_SUITE_P(Rules, ArrowFlags, testing::ValuesIn(kArrowCases),
                         [](const auto& info) { return info.param.name; });

TEST(CursorManager, StartsWithTheArrowAndWithoutImage) {
  CursorManager cursors;
  EXPECT_TRUE(CursorManager::WasCreated());
  EXPECT_EQ(cursors.mOwnCursorShown, 0);
  EXPECT_EQ(cursors.mArrowWanted, 1);
  EXPECT_EQ(cursors.mArrowAllowed, 1);
  EXPECT_EQ(cursors.mCursor, nullptr);
  // The global getter must return this very object, not merely some manager.
  EXPECT_EQ(Orvik::_GetCursorManager(), &cursors);
}

// No manager may be alive here, so this also relies on the managers of other tests having
// unregistered themselves when they went out of scope. The recorder has to exist before the getter
// runs to catch its report.
TEST(CursorManager, GetterReportsWhenMissing) {
  TestSupport::AssertionRecorder reports;
  EXPECT_EQ(Orvik::_GetCursorManager(), nullptr);
  EXPECT_TRUE(reports.Saw("CursorManager::mSingleton==NULL"));
}

class CursorImage : public testing::Test {
 protected:
  CursorImage() {
    mWorld.Write("cursor.png", TestSupport::EncodePng(64, 64, TestSupport::SolidPixels(64, 64, {250, 210, 90, 255})));
  }
  TestSupport::DrawableWorld mWorld;
  // Declared after mWorld, so it is destroyed first, while the render system and sprite manager
  // still exist.
  CursorManager mCursors;
};

TEST_F(CursorImage, ApplyWithoutSpriteOrTextureDoesNothing) {
  mCursors.ApplyCursor();
  EXPECT_EQ(mCursors.mDeviceCursor, nullptr);
  // The missing file still gives a sprite, but one without a texture, which is a different path
  // from the null sprite above.
  mCursors.mCursor = mWorld.Sprites().CreateAnimatedSprite("missing.png");
  mCursors.ApplyCursor();
  EXPECT_EQ(mCursors.mDeviceCursor, nullptr);
}

TEST_F(CursorImage, ApplyHandsOverTheWholeImageAtTheHotSpot) {
  Orvik::AnimatedSprite* sprite = mWorld.Sprites().CreateAnimatedSprite("cursor.png");
  mCursors.mCursor = sprite;
  // The device takes whole pixels and the fraction is cut off, not rounded: 3.9 becomes 3 and 7.2
  // becomes 7.
  mCursors.mHotSpot = {3.9f, 7.2f};
  mCursors.ApplyCursor();
  sprite->SetSrcRect(0, 0, 62, 62);
  EXPECT_EQ(mCursors.mDeviceCursor, sprite->GetTexture());
  EXPECT_EQ(mCursors.mDeviceHotSpotX, 3);
  EXPECT_EQ(mCursors.mDeviceHotSpotY, 7);
}

}  // namespace
