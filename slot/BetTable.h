#pragma once
// The bet table, kept in the store under "BetPrize_0", "BetPrize_1", ... (0
// ends the table). The splash screen prepares it at every start; until the
// splash screen exists the launch does.
#include <vector>

#include "slot/rules/BetLadder.h"

// On the first launch of the installation (isFirstTimeSetData) writes 0 under
// the indexes 0 to 50, then 100, 200, 500, 1000 and 1500 under 0 to 4. Then,
// at every start, reads the indexes 0 to 50 in order into BetPrize, stopping at
// the first 0. A stored bet past the top of the ladder (an edited or old
// store) ends the offered table as a 0 would; nothing stored is erased.
void PrepareBetTable();

// The play screen's guard: a screen opened without a bet table (no start-up
// step ran, or the store lost its table) reads it, and when the store holds no
// table at all writes the first-launch bets, logged. A table is never empty.
void EnsureBetTable();

// The ladder figures of the shipped machine ("LevelInfo.plist").
slot::LadderFigures MachineLadder();
