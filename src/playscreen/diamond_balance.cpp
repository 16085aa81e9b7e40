/*
 * Changes the saved diamond count by reading it from the store, checking its bounds and writing it
 * back; nothing is cached here between calls.
 */
#include "playscreen/diamond_balance.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "platform/log.h"

namespace playscreen {

int DiamondBalance::Read(const engine::KeyValueStore& store) { return store.GetInt(kKey); }

void DiamondBalance::Add(engine::KeyValueStore& store, int amount) {
  // Summed in 64 bits, since an int could overflow before the clamp: INT_MAX + 5 is stored as
  // INT_MAX.
  const std::int64_t sum = static_cast<std::int64_t>(Read(store)) + amount;
  store.SetInt(kKey, static_cast<int>(std::clamp<std::int64_t>(sum, 0, INT_MAX)));
}

bool DiamondBalance::Spend(engine::KeyValueStore& store, int cost) {
  const int balance = Read(store);
  // A cost equal to the balance passes and leaves 0.
  if (balance < cost) return false;
  store.SetInt(kKey, balance - cost);
  return true;
}

void DiamondBalance::Repair(engine::KeyValueStore& store) {
  const int balance = Read(store);
  if (balance >= 0) return;
  engine::Log::Warning(std::string("saved ") + kKey + " " + std::to_string(balance) + " is below 0; set to 0");
  store.SetInt(kKey, 0);
}

}  // namespace playscreen
