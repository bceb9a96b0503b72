/*
 * Numbers the dialogs from 0 without gaps, so GMT_NONE, 16, also equals the count of the real ids
 * before it.
 */
#pragma once
// The dialog ids of the dialog manager.
#include <cstdint>

enum GameMenuType : uint8_t {
  GMT_STORE_HOUSE = 0,
  GMT_TASK_LEVEL = 1,
  GMT_LEVEL_STATISTICS = 2,
  GMT_GAME_MENU = 3,
  GMT_ABOUT = 4,
  GMT_OPTIONS = 5,
  GMT_ACHIEVEMENTS = 6,
  GMT_REWARD = 7,
  GMT_PROFILES = 8,
  GMT_TYPE_NAME = 9,
  GMT_DELETE_USER = 10,
  GMT_YES_NO = 11,
  GMT_START_LEVEL = 12,
  GMT_CONTINUE_LEVEL = 13,
  GMT_NEW_CHARACTER = 14,
  GMT_EXIT = 15,
  GMT_NONE = 16,
};
