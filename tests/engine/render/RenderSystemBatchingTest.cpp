// The batching rules, run against a recording device: which records share a
// draw call, in which order they reach the device, and with which states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/RecordingDevice.h"

using Orvik::RenderData;
using Orvik::RenderSystem;
using Orvik::Texture;
using TestSupport::RecordingDevice;
using Blend = Orvik::Platform::GraphicsDevice::Blend;
using Address = Orvik::Platform::GraphicsDevice::Address;

namespace {

// Owns the renderer and, through it, the recording device. A test drives the renderer and then
// reads what arrived from the device, so nothing taken from the device may outlive this object.
// Textures are declared after it in each test and are therefore destroyed before the device they
// were made on.
struct RecordingRender {
  // Passing false makes the device report that it has no vertex buffers, which the renderer meets
  // during construction.
  RecordingRender(bool ready = true) {
    auto owned = std::make_unique<RecordingDevice>(ready);
    // Taken before the move below, since the unique_ptr is null afterwards.
    device = owned.get();
    render = std::make_unique<RenderSystem>(std::move(owned), nullptr, 1024u, 768u, true);
  }
  // Borrowed: the renderer holds the owning pointer.
  RecordingDevice* device = nullptr;
  std::unique_ptr<RenderSystem> render;
};

// A quad at (x, 0) with the given texture and states.
RenderData Quad(Texture* texture, float x, int32_t blend = 0, int32_t address = 0, int32_t primitive = 0) {
  // The corners run round the quad from (x, 10) to (x, 0), so vertex 0 carries the x passed in.
  // The draw order test relies on that to tell quads apart.
  RenderData data(4);
  data.SetData(0, x, 10, 0.5f, 0, 1);
  data.SetData(1, x + 10, 10, 0.5f, 1, 1);
  data.SetData(2, x + 10, 0, 0.5f, 1, 0);
  data.SetData(3, x, 0, 0.5f, 0, 0);
  data.mTexture = texture;
  data.mBlendMode = blend;
  data.mAddressMode = address;
  data.mPrimitive = primitive;
  return data;
}

// One step of a script: a quad record (texture index, states) or a line.
struct Step {
  enum Kind { kQuad, kLine } kind = kQuad;
  int texture = 0;  // 0 none, 1 or 2 one of two textures
  int32_t blend = 0;
  int32_t address = 0;
  int32_t primitive = 0;
  // How many times the step is submitted, each copy one unit further right.
  int repeat = 1;
};

// One draw call the device should have received. The defaults are the states of a plain quad, so a
// table row names only what differs.
struct Expected {
  bool lines = false;
  // Counted in quads or lines, not vertices: 999 quads stand for 3996 vertices.
  unsigned count = 0;
  int texture = 0;
  Blend blend = Blend::Alpha;
  Address address = Address::Wrap;
};

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct BatchCase {
  std::string name;
  std::vector<Step> steps;
  std::vector<Expected> draws;
};

// Found by googletest through argument lookup; it makes a failure print the case's name instead of
// its raw bytes.
void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }

class Batching : public testing::TestWithParam<BatchCase> {};

TEST_P(Batching, DrawsAsTheRulesSay) {
  RecordingRender fixture;
  RenderSystem& render = *fixture.render;
  Texture first(fixture.device);
  Texture second(fixture.device);
  first.CreateFromPixels(2, 2, nullptr);
  second.CreateFromPixels(2, 2, nullptr);
  // Indexed by the texture number in steps and expectations; slot 0 stands for no texture.
  Texture* textures[3] = {nullptr, &first, &second};

  render.BeginFrame();
  render.BeginScene(nullptr);
  float x = 0;
  for (const Step& step : GetParam().steps) {
    // The position advances per record and is not reset between steps, so no two records of a case
    // overlap exactly.
    for (int i = 0; i < step.repeat; ++i, x += 1) {
      if (step.kind == Step::kLine) {
        render.DrawLine(x, 0, x, 10, 0xFF00FF00u);
      } else {
        // The record lives for this iteration only, while its batch may be drawn as late as
        // EndScene.
        const RenderData quad = Quad(textures[step.texture], x, step.blend, step.address, step.primitive);
        render.Draw(&quad);
      }
    }
  }
  // Draws the batch still pending, so the recorded list is complete only after this.
  render.EndScene();

  const auto& draws = fixture.device->mDraws;
  const auto& want = GetParam().draws;
  // Fatal on a mismatch, because the loop below indexes the recorded draws by the expected count.
  ASSERT_EQ(draws.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("draw " + std::to_string(i));
    EXPECT_EQ(draws[i].mLines, want[i].lines);
    EXPECT_EQ(draws[i].mCount, want[i].count);
    // Textures are compared by device handle; 0 is expected for untextured draws and avoids
    // calling through the null slot.
    const unsigned texture = want[i].texture ? textures[want[i].texture]->GetDeviceTexture() : 0;
    EXPECT_EQ(draws[i].mTexture, texture);
    EXPECT_EQ(draws[i].mBlend, want[i].blend);
    EXPECT_EQ(draws[i].mAddress, want[i].address);
  }
}

// Steps list kind, texture, blend, address, primitive, repeat; draws list lines, count, texture,
// blend, address. A batch is drawn before it reaches 4000 vertices: 1000 quads split into 999 and
// 1, and 2000 lines of two vertices into 1999 and 1. Three dropped records of primitive 5 still
// split the quads around them into two draws. Blend 7 and address 1 end a batch too, yet leave the
// device's previous factor or clamping in place.
const BatchCase kBatchCases[] = {
    {"ThousandQuadsOfOneTextureMakeTwoDraws", {{Step::kQuad, 1, 0, 0, 0, 1000}}, {{false, 999, 1}, {false, 1, 1}}},
    {"AlternatingTexturesDrawOneQuadEach",
     {{Step::kQuad, 1}, {Step::kQuad, 2}, {Step::kQuad, 1}, {Step::kQuad, 2}},
     {{false, 1, 1}, {false, 1, 2}, {false, 1, 1}, {false, 1, 2}}},
    {"LineAfterQuadFlushesAndLinesShareABatch",
     {{Step::kQuad, 1}, {Step::kLine, 0, 0, 0, 0, 2}, {Step::kQuad, 1}},
     {{false, 1, 1}, {true, 2, 0}, {false, 1, 1}}},
    {"LinesAfterAnUntexturedQuadStillFlush",
     {{Step::kQuad, 0}, {Step::kLine}},
     {{false, 1, 0}, {true, 1, 0}}},
    {"PrimitiveFiveIsDroppedUndrawn",
     {{Step::kQuad, 1}, {Step::kQuad, 1, 0, 0, 5, 3}, {Step::kQuad, 1}},
     {{false, 1, 1}, {false, 1, 1}}},
    {"BlendOneAfterZeroFlushesAndInvertsSourceColour",
     {{Step::kQuad, 1, 0}, {Step::kQuad, 1, 1}},
     {{false, 1, 1, Blend::Alpha}, {false, 1, 1, Blend::InvSrcColour}}},
    {"AdditiveBlendUsesOne", {{Step::kQuad, 1, 2}}, {{false, 1, 1, Blend::Add}}},
    {"UnknownBlendKeepsTheDeviceFactor",
     {{Step::kQuad, 1, 2}, {Step::kQuad, 1, 7}},
     {{false, 1, 1, Blend::Add}, {false, 1, 1, Blend::Add}}},
    {"AddressOneAfterTwoFlushesButKeepsClamping",
     {{Step::kQuad, 1, 0, 2}, {Step::kQuad, 1, 0, 1}},
     {{false, 1, 1, Blend::Alpha, Address::Clamp}, {false, 1, 1, Blend::Alpha, Address::Clamp}}},
    {"LinesAfterAdditiveQuadDrawWithAlphaBlend",
     {{Step::kQuad, 1, 2}, {Step::kLine}},
     {{false, 1, 1, Blend::Add}, {true, 1, 0, Blend::Alpha}}},
    {"TwoThousandLinesFillTheBufferTwice", {{Step::kLine, 0, 0, 0, 0, 2000}}, {{true, 1999}, {true, 1}}},
};

INSTANTIATE_TEST_SUITE_P(RenderSystem, Batching, testing::ValuesIn(kBatchCases),
                         [](const testing::TestParamInfo<BatchCase>& info) { return info.param.name; });

TEST(RenderSystemBatching, QuadsReachTheDeviceInDrawOrder) {
  RecordingRender fixture;
  RenderSystem& render = *fixture.render;
  Texture first(fixture.device);
  Texture second(fixture.device);
  first.CreateFromPixels(2, 2, nullptr);
  second.CreateFromPixels(2, 2, nullptr);
  render.BeginScene(nullptr);
  for (int i = 0; i < 6; ++i) {
    // The textures run first, first, second, first, first, second, giving draws of 2, 1, 2 and 1
    // quads: four in all, with no regrouping by texture across the sequence.
    const RenderData quad = Quad(i % 3 == 2 ? &second : &first, static_cast<float>(100 * i));
    render.Draw(&quad);
  }
  render.EndScene();
  std::vector<float> order;
  for (const auto& draw : fixture.device->mDraws) {
    // Steps four vertices at a time to read the x of each quad's vertex 0.
    for (std::size_t v = 0; v < draw.mVertices.size(); v += 4) order.push_back(draw.mVertices[v].x);
  }
  EXPECT_EQ(order, (std::vector<float>{0, 100, 200, 300, 400, 500}));
  EXPECT_EQ(fixture.device->mDraws.size(), 4u);
}

TEST(RenderSystemBatching, StatesAreSetOnlyWhenTheyChange) {
  RecordingRender fixture;
  RenderSystem& render = *fixture.render;
  Texture texture(fixture.device);
  texture.CreateFromPixels(2, 2, nullptr);
  render.BeginScene(nullptr);
  const RenderData quad = Quad(&texture, 0);
  render.Draw(&quad);
  // Read after the first quad has set its states; the 50 identical quads and the closing flush
  // must add no further state calls.
  const int after = fixture.device->mStateCalls;
  for (int i = 0; i < 50; ++i) render.Draw(&quad);
  render.EndScene();
  EXPECT_EQ(fixture.device->mStateCalls, after);
  ASSERT_EQ(fixture.device->mDraws.size(), 1u);
  EXPECT_EQ(fixture.device->mDraws[0].mCount, 51u);
}

TEST(RenderSystemBatching, NullRecordAndSceneEndWithoutSceneDoNothing) {
  RecordingRender fixture;
  RenderSystem& render = *fixture.render;
  // No scene has begun yet; the second EndScene further down covers one that has already ended.
  render.EndScene();
  render.Draw(nullptr);
  render.BeginScene(nullptr);
  render.Draw(nullptr);
  render.EndScene();
  render.EndScene();
  EXPECT_TRUE(fixture.device->mDraws.empty());
}

// Blend 2 reaches the device as Add even without a scene, but the vertices are not kept: the batch
// stays empty and the explicit Flush has nothing to draw.
TEST(RenderSystemBatching, OutsideASceneOnlyTheStatesChange) {
  RecordingRender fixture;
  RenderSystem& render = *fixture.render;
  const RenderData quad = Quad(nullptr, 0, 2);
  render.Draw(&quad);
  render.Flush();
  EXPECT_TRUE(fixture.device->mDraws.empty());
  EXPECT_EQ(fixture.device->mBlend, Blend::Add);
  EXPECT_EQ(render.mBatchVertices, 0u);
}

TEST(RenderSystemBatching, RecordOverTheBufferIsRefusedWithAReport) {
  TestSupport::AssertionRecorder reports;
  RecordingRender fixture;
  RenderSystem& render = *fixture.render;
  render.BeginScene(nullptr);
  const RenderData before = Quad(nullptr, 0);
  render.Draw(&before);
  // One quad more than the 4000 vertices the buffer takes. The refusal must not end the current
  // batch, so the quads before and after it still share one draw of 2.
  RenderData huge(4004);
  render.Draw(&huge);
  EXPECT_TRUE(reports.Saw("RenderData::mVertexCount>4000"));
  const RenderData after = Quad(nullptr, 10);
  render.Draw(&after);
  render.EndScene();
  ASSERT_EQ(fixture.device->mDraws.size(), 1u);
  EXPECT_EQ(fixture.device->mDraws[0].mCount, 2u);
}

TEST(RenderSystemBatching, RecordOfExactlyTheBufferDrawsAlone) {
  RecordingRender fixture;
  RenderSystem& render = *fixture.render;
  render.BeginScene(nullptr);
  const RenderData before = Quad(nullptr, 0);
  render.Draw(&before);
  // 4000 vertices are accepted as a single record of 1000 quads, after the pending quad is drawn
  // first. The same amount sent as separate quads would split.
  RenderData full(4000);
  render.Draw(&full);
  render.EndScene();
  ASSERT_EQ(fixture.device->mDraws.size(), 2u);
  EXPECT_EQ(fixture.device->mDraws[1].mCount, 1000u);
}

TEST(RenderSystemBatching, DeviceWithoutBuffersIsReportedAndNeverUsed) {
  // Declared before the renderer, because the report is raised while that is being constructed.
  TestSupport::AssertionRecorder reports;
  RecordingRender fixture(false);
  RenderSystem& render = *fixture.render;
  EXPECT_TRUE(reports.Saw("Can't create vertex buffer"));
  render.BeginFrame();
  render.BeginScene(nullptr);
  const RenderData quad = Quad(nullptr, 0);
  render.Draw(&quad);
  render.DrawLine(0, 0, 1, 1, 0xFFFFFFFFu);
  render.EndScene();
  render.Present();
  EXPECT_TRUE(fixture.device->mDraws.empty());
  EXPECT_TRUE(fixture.device->mClears.empty());
  EXPECT_EQ(fixture.device->mFixedStateCalls, 0);
}

// With a null device the constructor reports, BeginFrame returns 0, and the remaining calls must
// return without a device to reach; no vertex memory is ever locked.
TEST(RenderSystemBatching, MissingDeviceIsReportedAndEveryCallIsSafe) {
  TestSupport::AssertionRecorder reports;
  RenderSystem render(nullptr, nullptr, 1024u, 768u, true);
  EXPECT_TRUE(reports.Saw("Error CreateDevice"));
  EXPECT_EQ(render.BeginFrame(), 0);
  render.BeginScene(nullptr);
  const RenderData quad = Quad(nullptr, 0);
  render.Draw(&quad);
  render.EndScene();
  render.Present();
  render.Reset(false);
  EXPECT_EQ(render.mLockedVertices, nullptr);
}

TEST(RenderSystemBatching, SceneClearsToTheEngineColour) {
  RecordingRender fixture;
  fixture.render->BeginScene(nullptr);
  fixture.render->EndScene();
  ASSERT_EQ(fixture.device->mClears.size(), 1u);
  // (0, 0.3, 0.6, 0) packed: green 77, blue 153, alpha 0.
  EXPECT_EQ(fixture.device->mClears[0], 0x004D99u);
}

TEST(RenderData, SetDataWritesInsideTheRecordAndReportsPastIt) {
  TestSupport::AssertionRecorder reports;
  RenderData data(4);
  // A marker value, so the check below proves that SetData resets the colour to opaque white.
  data.mVertexData[3].diffuse = 0x12345678u;
  data.SetData(3, 1, 2, 0.5f, 0.25f, 0.75f);
  EXPECT_EQ(data.mVertexData[3].x, 1);
  EXPECT_EQ(data.mVertexData[3].v, 0.75f);
  EXPECT_EQ(data.mVertexData[3].diffuse, 0xFFFFFFFFu);
  EXPECT_EQ(reports.Count(), 0u);
  // Index 4 is the first past a record of four vertices.
  data.SetData(4, 9, 9, 9, 9, 9);
  EXPECT_TRUE(reports.Saw("RenderData::SetData (index>=mVertexCount)"));
  // A default record has no vertex array, which is reported with its own message rather than as a
  // bad index.
  RenderData empty;
  empty.SetData(0, 1, 1, 1, 1, 1);
  EXPECT_TRUE(reports.Saw("mVertexData==NULL (RenderData::SetData)"));
}

// Writing 7 into the copy must leave the original's 5 alone, and the arrays must differ so that
// each record frees its own.
TEST(RenderData, CopiesOwnTheirVertices) {
  RenderData data(4);
  data.SetData(0, 5, 6, 0.5f, 0, 0);
  RenderData copy = data;
  copy.SetData(0, 7, 8, 0.5f, 0, 0);
  EXPECT_EQ(data.mVertexData[0].x, 5);
  EXPECT_NE(copy.mVertexData, data.mVertexData);
  RenderData fresh;
  EXPECT_EQ(fresh.mPrimitive, 0);
  EXPECT_EQ(fresh.mBlendMode, 0);
  EXPECT_EQ(fresh.mFilter, 1);
  EXPECT_EQ(fresh.mAddressMode, 0);
}

}  // namespace
