// The demo layout of the staged data folder builds every widget from the
// generated sheets and fonts without a report, and its edit box's caret is
// the font image's "|" glyph.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/file/FileSysManager.h"
#include "engine/gui/Font.h"
#include "engine/gui/GuiEdit.h"
#include "engine/gui/GuiList.h"
#include "engine/render/Sprite.h"
#include "tests/engine/gui/GuiWorld.h"

namespace {

TEST(MediaLayout, GuiKitBuildsEveryWidgetFromTheGeneratedArt) {
  TestSupport::GuiWorld world;
  Orvik::FileSysManager& files = world.mDrawables.mFiles;
  files.AddSearchPath(std::filesystem::path(MEDIA_DIR).string());
  Orvik::GuiContainer* kit = world.mGui->CreateContainer("gui_kit.gui", "GuiKit", world.mGui.get());
  EXPECT_EQ(world.mDrawables.mReports.Count(), 0u);
  ASSERT_EQ(kit->GetChildCount(), 9u);
  ASSERT_NE(kit->mBackground, nullptr);
  EXPECT_NE(kit->mBackground->GetTexture(), nullptr);
  for (const char* name : {"GUIKIT_TITLE", "GUIKIT_OK", "GUIKIT_CHECK", "GUIKIT_SLIDER", "GUIKIT_LIST",
                           "GUIKIT_LIST_UP", "GUIKIT_LIST_DOWN", "GUIKIT_EDIT", "GUIKIT_IMAGE"}) {
    EXPECT_NE(kit->GetByName(name), nullptr) << name;
  }
  auto* list = static_cast<Orvik::GuiList*>(kit->GetByName("GUIKIT_LIST"));
  EXPECT_EQ(list->mRows, 4);
  auto* edit = static_cast<Orvik::GuiEdit*>(kit->GetByName("GUIKIT_EDIT"));
  ASSERT_NE(edit->mFont, nullptr);
  const Orvik::Glyph* bar = edit->mFont->GetGlyph(u'|');
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(edit->mCursorRect, Orvik::Rect(bar->x, bar->y, bar->x + bar->w, bar->y + bar->h));
}

}  // namespace
