#pragma once
// A profile as a player leaves it who has won the first levels of the
// campaign, each with the normal cup, and bought in the map shop what each
// level up to the next required: the place a test starts a later level
// from. The game must be at its main menu with its player named.
namespace TestSupport {

class GameDriver;

// SetProgress's profile (tests/support/GameScreens.h), with the player's
// money as the normal cups paid it and the map showing it.
void GrantProgress(GameDriver& game, int won);

}  // namespace TestSupport
