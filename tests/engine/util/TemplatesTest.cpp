#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/util/Array.h"
#include "engine/util/Colour.h"
#include "engine/util/SafeVector.h"
#include "engine/util/Singleton.h"
#include "engine/util/Vector2.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/ScopedCurrentDir.h"

namespace {

struct Widget {
  int value = 0;
};

class Thing : public Orvik::Singleton<Thing> {};

std::string ReadArrayLog() {
  std::ifstream in("Array.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Singleton, RegistersAndReportsMisuse) {
  TestSupport::AssertionRecorder recorder;
  EXPECT_EQ(Orvik::Singleton<Thing>::Instance(), nullptr);
  EXPECT_EQ(Orvik::Singleton<Thing>::GetSingleton(), nullptr);
  EXPECT_TRUE(recorder.Saw("The singleton has not yet been created."));
  EXPECT_TRUE(recorder.Saw("Line:\n  32"));

  recorder.Clear();
  {
    Thing first;
    EXPECT_EQ(Thing::Get("Orvik.dll", "Source\\X", 5, "Thing"), &first);
    Thing second;  // replaces the first after OK
    EXPECT_TRUE(recorder.Saw("Only one instance of this class is permitted."));
    EXPECT_EQ(Thing::Instance(), &second);
  }
  // The first destructor finds the pointer already cleared by the second.
  EXPECT_TRUE(recorder.Saw("The singleton instance is invalid."));
  EXPECT_EQ(Thing::Instance(), nullptr);

  recorder.Clear();
  Thing::Get("Orvik.dll", "Source\\X", 5, "Thing");
  EXPECT_TRUE(recorder.Saw("Thing::mSingleton==NULL"));
}

// After the report the caller carries on, so the bad index must hand back a
// harmless value: writing through it leaves the vector as it was.
TEST(SafeVector, BadIndexIsReportedAndGetsAFreshScratchElement) {
  TestSupport::AssertionRecorder recorder;
  Orvik::SafeVector<unsigned> ids("ids");
  ids.push_back(7);
  EXPECT_EQ(ids[0], 7u);
  ids[1] = 99;
  EXPECT_EQ(ids[1], 0u);
  EXPECT_EQ(ids.size(), 1u);
  EXPECT_EQ(ids[0], 7u);
  // The write and the read past the end are one fault, reported once.
  ASSERT_EQ(recorder.Count(), 1u);
  EXPECT_TRUE(recorder.Saw("index>size index=1size=1 unsigned int,ids"));

  // A 64-bit index is not cut down to one that happens to be in range.
  EXPECT_EQ(ids[(std::size_t{1} << 32)], 0u);
  EXPECT_TRUE(recorder.Saw("index>size index=4294967296size=1"));

  Orvik::SafeVector<Widget> widgets;
  (void)widgets[0];
  EXPECT_TRUE(recorder.Saw("index>size index=0size=0 class (anonymous namespace)::Widget,"));
}

TEST(Array, ShrinkTruncatesAndKeepsTheFirstElements) {
  Orvik::Array<int> values;
  for (int i = 0; i < 5; ++i) values.Add(i * 10);
  values.Reallocate(3);
  EXPECT_EQ(values.GetUsed(), 3);
  EXPECT_EQ(values[2], 20);
}

TEST(Array, EightByteElementsAreZeroFilled) {
  Orvik::Array<double> values;
  values.Reallocate(4);
  values.SetUsed(4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(values[i], 0.0);
}

TEST(Array, BadIndicesAreReportedAndNeverTouchTheBlock) {
  TestSupport::AssertionRecorder recorder;
  Orvik::Array<int> values("frames");
  values.Add(1);
  values[-1] = 99;  // a scratch element, not memory before the block
  values[1] = 99;
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(recorder.Count(), 2u);
  EXPECT_TRUE(recorder.Saw("index>size index=4294967295mUsed=1 frames"));
  EXPECT_TRUE(recorder.Saw("index>size index=1mUsed=1 frames"));
}

TEST(Array, OnlyNamedArraysAppendToTheLog) {
  TestSupport::ScopedCurrentDir here;
  {
    Orvik::Array<int> unnamed;
    unnamed.Reallocate(2);
  }
  EXPECT_EQ(ReadArrayLog(), "");
  {
    Orvik::Array<int> named("goods");
    named.Reallocate(2);
    named.Clear();
  }  // the destructor clears once more
  EXPECT_EQ(ReadArrayLog(), "Reallocate = goods\ngoods\ngoods\n");
}

TEST(Vector2, NormaliseLeavesZeroAlone) {
  Orvik::Vector2 zero;
  EXPECT_EQ(zero.Normalise(), Orvik::Vector2(0, 0));
  Orvik::Vector2 v(3, 4);
  v.Normalise();
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  EXPECT_FLOAT_EQ(v.y, 0.8f);
}

}  // namespace
