#include "economy/CoinManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/engine/Services.h"

namespace knifeByTolvrin {

using engine::PlayerPrefs;

void CoinManager::OnCreate() { engine::ClaimPersistentInstance(*this, instanceSlot()); }

void CoinManager::OnStart() { ResetCoins(); }

namespace {

// A balance stays within 0 and the largest int: a sum past the top stops there instead of
// wrapping round to a negative balance, and a removal larger than the balance leaves nothing.
int Saturated(std::int64_t balance) {
  return static_cast<int>(std::clamp<std::int64_t>(balance, 0, std::numeric_limits<int>::max()));
}

}  // namespace

void CoinManager::ResetCoins() {
  const int stored = PlayerPrefs::GetInt(PPK_COINS, initialCoins);
  currentCoins = Saturated(stored);
  // Only another program (or a damaged store) leaves a negative balance; it counts as none.
  if (stored < 0 && PlayerPrefs::HasKey(PPK_COINS)) {
    engine::LogWarning(std::string("coins: ") + PPK_COINS + " holds " + std::to_string(stored) +
                       ", a negative balance; it counts as 0");
  }
}

void CoinManager::AddCoins(int amount) { SetBalance(std::int64_t{currentCoins} + amount); }

void CoinManager::RemoveCoins(int amount) {
  // The caller checks the balance first; a removal it did not check empties the wallet.
  SetBalance(std::int64_t{currentCoins} - amount);
}

void CoinManager::SetBalance(std::int64_t balance) {
  currentCoins = Saturated(balance);
  PlayerPrefs::SetInt(PPK_COINS, currentCoins);
  CoinsUpdated().Raise(currentCoins);
}

int CoinManager::GetTotalCoins() const { return PlayerPrefs::GetInt(PPK_COINS, 0); }

}  // namespace knifeByTolvrin
