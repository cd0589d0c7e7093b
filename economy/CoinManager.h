#pragma once
// The player's coin balance: kept in memory, written to the preference store at every change.
// Lives on a scene object that survives scene loads; a later copy removes itself. The balance
// never leaves 0 to the largest int: changes past either end stop at it.

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/RunContext.h"

namespace knifeByTolvrin {

class CoinManager : public engine::Component {
 public:
  static constexpr const char* PPK_COINS = "knife_COINS";

  // Raised with the new balance after every change.
  static engine::Event<int>& CoinsUpdated() { return events().CoinsUpdated; }

  static CoinManager* Instance() { return instanceSlot().Get(); }

  // Balance of a device on which no balance was ever stored (scene setting).
  int initialCoins = 0;
  // The balance in memory.
  int currentCoins = 0;
  int Coins() const { return currentCoins; }

  void ResetCoins();
  void AddCoins(int amount);
  void RemoveCoins(int amount);
  // The stored balance (default 0), not the one in memory.
  int GetTotalCoins() const;

  void OnCreate() override;
  void OnStart() override;

 private:
  // Stores the balance, held within its range, and tells the subscribers.
  void SetBalance(std::int64_t balance);

  // This run's instance (engine::RunContext): a second run in one process never sees it.

  static engine::Handle<CoinManager>& instanceSlot() {
    return engine::RunContext::Current().Get<engine::Handle<CoinManager>>();
  }
  // The events of this run (engine::RunContext): a second run in one process has its own.
  struct RunEvents {
    engine::Event<int> CoinsUpdated;
  };
  static RunEvents& events() { return engine::RunContext::Current().Get<RunEvents>(); }
};

}  // namespace knifeByTolvrin
