#pragma once
// A level's tutorial: tips, each a hint window shown at a given place,
// grouped by situation. Every frame a chooser written for the level picks
// the group and starts or moves past waiting tips from what the player has
// done; the current tip counts down, shows, and ends when its window is
// clicked (or when the chooser moves on). A tip may lock the game while it
// shows: the clock stands and the field takes no clicks.
#include <cstdint>
#include <map>
#include <string>

#include "engine/util/SafeVector.h"
#include "engine/util/Vector2.h"
#include "game/records/SaveLoadObject.h"
#include "game/util/Blank.h"

class Clickable;
class Entity;
class HintManager;
class Pers;
class SaveLoadManager;

struct EducationEvent {
  // 0: ends when its window is clicked; else only a chooser ends it.
  int32_t eventType = 0;
  Orvik::Vector2 hintPos;
  std::string hintName;
  // -1 waits for its chooser; above 0 counts down; 0 once shown.
  float startTime = 0.0f;
  // 1 or more: locks the game while it shows.
  int32_t lock = 0;
};

class Education : public Blank, public SaveLoadObject {
 public:
  struct TipGroup {
    Orvik::SafeVector<EducationEvent> events{"EducationEvent"};
    int32_t mILocal = 0;
    uint8_t done = 0;
  };

  static constexpr float kWaiting = -1.0f;
  // A countdown longer than an hour is no tutorial's.
  static constexpr float kLongestStart = 3600.0f;

  // Joins the registry when one is given: a level's tutorial is saved with
  // it, the map shop's with nothing.
  explicit Education(std::string fileName, SaveLoadManager* registry = nullptr);
  ~Education() override;
  Education(const Education&) = delete;
  Education& operator=(const Education&) = delete;

  // Adds the file's hints, then reads its tips.
  void Load() override;
  void Start() override {}
  // One frame on the timer's step (not the level's).
  bool Update(Real eltime) override;
  void Draw() override {}

  // The current tip: tip mILocal of group mIGroup; null (reported once)
  // when there is none.
  EducationEvent* GetCurrentEvent();
  // Ends the current tip; the last one closes its group.
  void NextTip();
  void StartCurrentTip();
  void StartCurrentTipLocked();
  // Picks the group and moves the tips on from the level's state.
  void Choose();

  // The choosers, one a situation.
  void AppointmentTipsIndexLevel1();
  void AppointmentTipsIndexLevel1Store();
  void AppointmentTipsIndexLevel2();
  void AppointmentTipsIndexLevel3();
  void AppointmentTipsIndexLevel3Thief();
  void AppointmentTipsIndexLevel4();
  void AppointmentTipsIndexLevel8();
  void AppointmentTipsIndexLevel21();
  void AppointmentTipsIndexLevel21Store();
  // Levels 1 and 2: the rope the workers need, then (with a building
  // kind) that building and its first order. The group comes while the
  // field's own tips have nothing to show and the rope can be paid.
  void AppointmentTipsRope(uint8_t building);

  // Level 4: once the press has its worker and the order can be paid, the
  // way back to the press's own page, where the order tip waits.
  void AppointmentTipsWayBack(const Entity& maker);

  // Levels 3 and 21: a hire leaves the player on the worker's page; while
  // that page of an idle garden or building is up, a tip leads to the
  // object's own tab, where its order is given. True while it shows.
  bool AppointmentTipsHireWayBack();

  static constexpr int32_t kFieldGroup = 0;
  static constexpr int32_t kThiefGroup = 1;
  static constexpr int32_t kRopeGroup = 2;
  static constexpr int32_t kWayBackGroup = 3;
  // Tip 0 for a garden's page, tip 1 (when the file has it) a building's.
  static constexpr int32_t kHireWayBackGroup = 4;

  // Per tip its state, per group its place, then the group and three bytes;
  // the counts come from the file, so a changed file changes the length. A
  // record is read over a copy of the tips as loaded, which it leaves as
  // they were when it does not fit.
  struct Record {
    std::map<int32_t, TipGroup> mGroups;
    int32_t mIGroup = 0;
    uint8_t mReserved1 = 0;
    uint8_t mEnabledByte = 0;
    uint8_t mReserved2 = 0;
    // Shaped by the layout, not read: a record written before the rope's
    // tips holds the groups below theirs, and the kinds and locks its tips
    // had then give way to the file's.
    bool mBeforeRopeTips = false;
    // A record written before the way back's tips holds the groups below
    // theirs; one written before the way back after a hire, those below
    // that group.
    bool mBeforeWayBackTips = false;
    bool mBeforeHireWayBackTips = false;

    template <class Stream>
    void ReadWrite(Stream& s);
  };
  void Save(Orvik::BinaryWriter& file) override;
  void Load(Orvik::BinaryReader& file) override;
  Record MakeRecord() const;
  bool FitsRecord(const Record& record) const;
  void ApplyRecord(const Record& record);

  // The well's order count at the last run of level 2's chooser; 255 before
  // this tutorial's first, so a tutorial read back from a save counts only
  // the orders given since.
  uint8_t mWellOrders = 255;

  std::map<int32_t, TipGroup> mGroups;
  int32_t mIGroup = 0;
  std::string mFileName;
  uint8_t mReserved1 = 0;
  uint8_t mEnabledByte = 1;
  uint8_t mReserved2 = 0;
  // A level's tips follow its chooser; the map shop's follow the shop, and
  // the level left behind must not steer them.
  bool mChooses = true;

 private:
  // Makes the group current; null when the chooser has nothing to do: the
  // group is missing, done or empty, or a locked tip is showing.
  TipGroup* Enter(int32_t group);
  // Back to (or on to) tip index of the current group.
  void SetTip(TipGroup& group, int32_t index);
  // The chooser keeps its tip back this frame; a tip on screen goes, a
  // hover hint stays.
  void HoldTip();
  // The field's group shows nothing now: it is over, its tip waits for its
  // moment, or its chooser holds it back.
  bool FieldTipsIdle();
  // Points the current tip at a character where a click reaches him, its
  // window opening away from him; left where it was when nothing of him
  // can be reached.
  void PointAt(const Pers& pers);
  // Points the current tip at an object where a click reaches it.
  void PointAt(const Entity& entity);
  // Where a click at the point reaches the clickable first.
  static bool Reaches(const Clickable& clickable, const Orvik::Vector2& point);
  bool IsTipClicked(const EducationEvent& event);
  static HintManager* Hints();
  static void SetLocks(bool on);

  SaveLoadManager* mRegistry = nullptr;
  bool mReportedEvent = false;
  bool mTipHeld = false;
};
