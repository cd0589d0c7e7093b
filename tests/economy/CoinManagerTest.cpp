// The coin wallet: changes written through to the store, and a balance that stays between 0 and
// the largest int whatever is added or removed.

#include <climits>
#include <gtest/gtest.h>
#include <vector>

#include "economy/CoinManager.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Services.h"
#include "support/EngineFixture.h"

namespace {

using engine::PlayerPrefs;
using knifeByTolvrin::CoinManager;

// Whatever the store should already hold has to be written before Create is called, because the
// balance has been loaded by the time Create returns.
class Wallet : public testing_support::EngineFixture {
 protected:
  // A wallet that loads its balance before its first frame, as in the game.
  CoinManager* Create(int initialCoins = 0) {
    auto* wallet = engine::GameObject::Create("CoinManager")->AddComponent<CoinManager>();
    // Must be set before the frame below, since the load falls back on it when no balance is
    // stored. With 95 in the store, the default of 0 plays no part.
    wallet->initialCoins = initialCoins;
    Frames(1);
    return wallet;
  }
};

TEST_F(Wallet, ChangesAreStoredAndStopAtZeroAndAtTheLargestInt) {
  enum class Op { Add, Remove };
  struct Case {
    const char* name;
    int start;
    Op op;
    int amount;
    int expected;
  };
  // The expected values are the exact sums cut to the range. INT_MAX + INT_MIN is -1 and so gives
  // 0, while 1 - INT_MIN is two more than INT_MAX and so gives INT_MAX.
  const Case cases[] = {
      {"adding", 95, Op::Add, 10, 105},
      {"removing", 105, Op::Remove, 100, 5},
      {"adding past the largest int stops there", INT_MAX - 5, Op::Add, 10, INT_MAX},
      {"adding the largest int to itself", INT_MAX, Op::Add, INT_MAX, INT_MAX},
      {"removing more than the balance leaves nothing", 5, Op::Remove, 100, 0},
      {"a negative amount lowers the balance", 15, Op::Add, -10, 5},
      {"a negative amount below zero leaves nothing", 5, Op::Add, -10, 0},
      {"adding the smallest int", INT_MAX, Op::Add, INT_MIN, 0},
      {"removing the smallest int adds without wrapping", 1, Op::Remove, INT_MIN, INT_MAX},
      {"removing the largest int", INT_MAX, Op::Remove, INT_MAX, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::SetInt(CoinManager::PPK_COINS, c.start);
    CoinManager* wallet = Create();
    ASSERT_EQ(wallet->Coins(), c.start);
    std::vector<int> raised;
    // Connected after Create, so only what the one change raises is recorded. Being declared after
    // the vector, the connection is destroyed before it.
    engine::ScopedConnection<int> updates(CoinManager::CoinsUpdated(), [&](int coins) { raised.push_back(coins); });
    if (c.op == Op::Add) {
      wallet->AddCoins(c.amount);
    } else {
      wallet->RemoveCoins(c.amount);
    }
    EXPECT_EQ(wallet->Coins(), c.expected);
    EXPECT_EQ(PlayerPrefs::GetInt(CoinManager::PPK_COINS), c.expected);
    // Exactly one update per change, carrying the new balance and not the amount: 5 less 100
    // raises a single 0.
    EXPECT_EQ(raised, std::vector<int>{c.expected});
    // Destroyed at once, so that the next case loads its own start value into a new wallet with no
    // older one beside it.
    engine::DestroyImmediate(&wallet->gameObject());
  }
  EXPECT_TRUE(logs.empty());
}

TEST_F(Wallet, AFreshDeviceStartsAtTheInitialCoinsAndStoresNothing) {
  CoinManager* wallet = Create(50);
  EXPECT_EQ(wallet->Coins(), 50);
  // Loading alone writes no key: the 50 lives in the wallet only, and GetTotalCoins gives 0.
  EXPECT_FALSE(PlayerPrefs::HasKey(CoinManager::PPK_COINS));
  EXPECT_EQ(wallet->GetTotalCoins(), 0);
}

TEST_F(Wallet, ANegativeStoredBalanceCountsAsNoneWithOneLine) {
  PlayerPrefs::SetInt(CoinManager::PPK_COINS, -7);
  CoinManager* wallet = Create(50);
  EXPECT_EQ(wallet->Coins(), 0);
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("knife_COINS holds -7"), std::string::npos) << logs[0];
  // The 3 is added to the corrected balance of 0, neither to -7 nor to the initial 50, and the
  // result replaces the bad value in the store.
  wallet->AddCoins(3);
  EXPECT_EQ(PlayerPrefs::GetInt(CoinManager::PPK_COINS), 3);
}

}  // namespace
