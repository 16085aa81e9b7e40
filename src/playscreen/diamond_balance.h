#pragma once
// The diamond balance, kept in the key-value store. Every read and write of it goes through here,
// so its key and its bounds (never below 0, never past the integer's width) live in one place.
#include "platform/store.h"

namespace playscreen {

struct DiamondBalance {
  static constexpr const char* kKey = "Diamonds";

  static int Read(const engine::KeyValueStore& store);
  // Adds a reward, holding at the largest value instead of overflowing.
  static void Add(engine::KeyValueStore& store, int amount);
  // Takes the cost when the balance covers it and says so; a smaller balance is left as it is.
  static bool Spend(engine::KeyValueStore& store, int cost);
  // A saved balance below 0 (a damaged or hand-edited store) is brought back to 0 and saved, with
  // one line; the launch calls it before anything shows the balance.
  static void Repair(engine::KeyValueStore& store);
};

}  // namespace playscreen
