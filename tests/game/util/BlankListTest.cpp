/*
 * Runs short actions on a BlankList filled with probes, which write the calls they get and their
 * own deletion into one shared journal. An action can add lines of its own, such as what a lookup
 * gave, so results stand in order among the calls. The list is destroyed before the journal is
 * compared with the expected one, so the last entries show what it still owned.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game/util/BlankList.h"
#include "tests/game/main/ShellProbe.h"

namespace {

// Each case acts on a list and then destroys it; the journal holds every
// call and every deletion, so ownership shows as much as order does.
struct ListCase {
  const char* name;
  std::function<void(BlankList&, Journal&)> act;
  Journal expected;
};

// The result is what the probe's update returns; false is how a case stops the walk.
Probe* Make(const char* name, Journal& journal, bool result = true) { return new Probe(name, journal, result); }

const ListCase kCases[] = {
    {"FindOfAMissingNameAndGetAtTheCountAreNull",
     [](BlankList& list, Journal& j) {
       list.Add("a", Make("a", j), true);
       j.push_back(list.Find("b") ? "found" : "none");
       j.push_back(list.Get(1) ? "got" : "none");
       j.push_back(list.Get(0) ? "got" : "none");
     },
     {"none", "none", "got", "~a"}},
    {"SecondObjectUnderATakenNameIsRunButNeverOwned",
     [](BlankList& list, Journal& j) {
       Probe* first = Make("first", j);
       list.Add("x", first, true);
       list.Add("x", Make("second", j), true);
       j.push_back(list.Find("x") == first ? "find:first" : "find:other");
       list.UpdateList(0.1f);
       // The second is not the list's to delete: it is taken out and freed here.
       Blank* second = list.Get(1);
       list.Remove(second);
       delete second;
     },
     {"find:first", "first:update", "second:update", "~second", "~first"}},
    {"NotInTheDrawListIsUpdatedButNeverDrawn",
     [](BlankList& list, Journal& j) {
       list.Add("a", Make("a", j), false);
       list.UpdateList(0.1f);
       list.DrawList();
     },
     {"a:update", "~a"}},
    {"TwiceInTheDrawListIsDrawnTwiceWithItsPass",
     [](BlankList& list, Journal& j) {
       Probe* a = Make("a", j);
       list.Add("a", a, true);
       // Add with true has already put it in the draw list, so this is its second place. The pass
       // number counts its places within one DrawList and starts again at 0 in the next.
       list.AddToDrawList(a);
       list.DrawList();
       list.DrawList();
     },
     {"a:draw0", "a:draw1", "a:draw0", "a:draw1", "~a"}},
    {"FalseFromTheSecondStopsTheWalk",
     [](BlankList& list, Journal& j) {
       list.Add("a", Make("a", j), true);
       list.Add("b", Make("b", j, false), true);
       list.Add("c", Make("c", j), true);
       j.push_back(list.UpdateList(0.1f) ? "true" : "false");
     },
     {"a:update", "b:update", "false", "~a", "~b", "~c"}},
    {"DisabledIsLoadedAndStartedButNotUpdatedOrDrawn",
     [](BlankList& list, Journal& j) {
       Probe* a = Make("a", j);
       list.Add("a", a, true);
       // Loading and starting ignore this switch, while updating and drawing pass the object over.
       a->SetEnabled(false);
       list.LoadList();
       list.StartList();
       list.UpdateList(0.1f);
       list.DrawList();
     },
     {"a:off", "a:load", "a:start", "~a"}},
    {"RemoveAndReplaceOfMissingNamesChangeNothing",
     [](BlankList& list, Journal& j) {
       list.Add("a", Make("a", j), true);
       list.Remove(std::string("b"));
       // This one is on the stack, so the list must not take it. It goes as the action ends,
       // before the list does, hence "~other" ahead of "~a".
       Probe other("other", j);
       list.Replace("b", &other);
       j.push_back(std::to_string(list.Count()));
       list.UpdateList(0.1f);
     },
     {"1", "a:update", "~other", "~a"}},
    {"ReplaceHandsTheOldObjectBackAndTheNewOneIsOwned",
     [](BlankList& list, Journal& j) {
       Probe* old = Make("old", j);
       list.Add("a", old, true);
       list.AddToDrawList(old);
       // The old object held two places in the draw list and the new one takes both, hence draw0
       // and draw1.
       list.Replace("a", Make("new", j));
       list.DrawList();
       delete old;
     },
     {"new:draw0", "new:draw1", "~old", "~new"}},
    {"RemoveByObjectTakesEveryPlaceAndDeletesOnlyWhatTheMapHolds",
     [](BlankList& list, Journal& j) {
       Probe* a = Make("a", j);
       list.Add("a", a, true);
       list.Add("again", a, true);
       list.Remove(a);
       j.push_back(std::to_string(list.Count()));
       // Nothing may be left to draw here: the object is already deleted, once for both its names.
       list.DrawList();
     },
     {"~a", "0"}},
    {"RemoveByNameDeletesItsObject",
     [](BlankList& list, Journal& j) {
       list.Add("a", Make("a", j), true);
       list.Add("b", Make("b", j), true);
       list.Remove(std::string("a"));
       list.UpdateList(0.1f);
     },
     {"~a", "b:update", "~b"}},
    {"ClearDeletesInNameOrderAndOnlyOnceForTwoNames",
     [](BlankList& list, Journal& j) {
       Probe* z = Make("z", j);
       list.Add("zeta", z, true);
       list.Add("alpha", Make("alpha", j), true);
       // The names are walked as alpha, beta, zeta, so z goes at beta and must not be deleted
       // again at zeta.
       list.Add("beta", z, true);
     },
     {"~alpha", "~z"}},
};

class BlankListCases : public ::testing::TestWithParam<ListCase> {};

TEST_P(BlankListCases, Journal) {
  Journal journal;
  {
    // The journal has to outlive the list, as probes deleted with it still write their last entry.
    BlankList list;
    GetParam().act(list, journal);
  }
  EXPECT_EQ(journal, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(BlankList, BlankListCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
