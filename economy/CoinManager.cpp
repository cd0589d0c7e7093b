#include "economy/CoinManager.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/engine/Services.h"

namespace knifeByTolvrin {

using engine::PlayerPrefs;

engine::Event<int> CoinManager::CoinsUpdated;
engine::Handle<CoinManager> CoinManager::instance_;

void CoinManager::OnCreate() {
  engine::ClaimPersistentInstance(*this, instance_);
}

void CoinManager::OnStart() { ResetCoins(); }

void CoinManager::ResetCoins() { currentCoins = PlayerPrefs::GetInt(PPK_COINS, initialCoins); }

void CoinManager::AddCoins(int amount) {
  currentCoins = currentCoins + amount;
  PlayerPrefs::SetInt(PPK_COINS, currentCoins);
  CoinsUpdated.Raise(currentCoins);
}

void CoinManager::RemoveCoins(int amount) {
  // The caller checks the balance first; nothing stops it going below zero here.
  currentCoins = currentCoins - amount;
  PlayerPrefs::SetInt(PPK_COINS, currentCoins);
  CoinsUpdated.Raise(currentCoins);
}

int CoinManager::GetTotalCoins() const { return PlayerPrefs::GetInt(PPK_COINS, 0); }

}  // namespace knifeByTolvrin
