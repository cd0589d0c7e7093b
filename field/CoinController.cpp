/*
 * Drives coins through free templates that BasicCoin's methods forward to. A rim coin takes its
 * parent as target at start, then is either collected on contact with a "Finish" collider during
 * play or thrown off when the stage finishes. A reward coin is launched upward and bursts once it
 * stops climbing. Collecting and bursting both hide the coin, set its pieces flying and destroy
 * it.
 */
#include "field/CoinController.h"

#include "audio/SoundManager.h"
#include "core/GameManagerKnife.h"
#include "economy/CoinManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

using engine::Vec2;
using knifeByTolvrin::CoinManager;
using knifeByTolvrin::SoundManager;

namespace {

// The behaviour of a coin, over its fields. `Coin` is a BasicCoin.

template <class Coin>
void LookUp(Coin& coin) {
  // Only empty handles are filled, so references set earlier stay and repeated calls are cheap.
  if (!coin.rigid) coin.rigid = coin.gameObject().template GetComponent<engine::Rigidbody2D>();
  if (!coin.spRender) coin.spRender = coin.gameObject().template GetComponent<engine::SpriteRenderer>();
  if (!coin.boxCollider) coin.boxCollider = coin.gameObject().template GetComponent<engine::BoxCollider2D>();
}

template <class Coin>
void TakeParentAsTarget(Coin& coin) {
  LookUp(coin);
  engine::Transform* parent = coin.transform().parent();
  // A coin without a parent keeps a null target, which makes ThrowOff() skip it.
  coin.target = parent ? &parent->gameObject() : nullptr;
}

// At the end of a stage a rim coin is pushed off the target; it stays until the next load.
template <class Coin>
void ThrowOff(Coin& coin, GameState state) {
  if (state != GameState::FinishState) return;
  // A reward coin has no target and is never on the field when a stage ends.
  engine::GameObject* targetObject = coin.target.Get();
  if (!targetObject) return;
  LookUp(coin);
  const Vec2 centre = targetObject->transform().position().xy();
  coin.transform().SetParent(nullptr, true);
  if (engine::Rigidbody2D* body = coin.rigid.Get()) {
    // The body must be dynamic before the impulses below, since other body types do not respond to
    // forces.
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    body->AddForceAtPosition({0.0f, CoinTuning::kThrowOffImpulse}, centre, engine::ForceMode2D::Impulse);
    body->AddTorque(CoinTuning::kThrowOffTorque, engine::ForceMode2D::Impulse);
  }
}

template <class Coin>
void ReleasePieces(Coin& coin, float impulse, float torque) {
  const Vec2 centre = coin.transform().position().xy();
  for (const auto& handle : coin.coinPieces) {
    engine::Rigidbody2D* piece = handle.Get();
    if (!piece) continue;
    engine::GameObject& pieceObject = piece->gameObject();
    pieceObject.SetActive(true);
    // Pieces leave the coin before it is destroyed; as its children they would go with it.
    pieceObject.transform().SetParent(nullptr, true);
    // Each piece flies straight away from the coin's centre: one offset by (3, 4) gets direction
    // (0.6, 0.8), so an impulse of 5 becomes (3, 4).
    const Vec2 direction = (pieceObject.transform().position().xy() - centre).Normalized();
    piece->SetBodyType(engine::RigidbodyType2D::Dynamic);
    piece->AddForceAtPosition(direction * impulse, centre, engine::ForceMode2D::Impulse);
    piece->AddTorque(torque, engine::ForceMode2D::Impulse);
    // Once detached, a piece is no longer cleaned up with the coin, so it gets its own delayed
    // removal.
    engine::Destroy(&pieceObject, CoinTuning::kPieceLifetime);
  }
}

// Hides the coin's own picture and shape before its pieces fly.
template <class Coin>
void HideWhole(Coin& coin) {
  // The handles are not looked up here: Collect() does that first, and RiseAndBurst() relies on
  // Launch() having done it.
  if (coin.spRender) coin.spRender->SetEnabled(false);
  if (coin.boxCollider) coin.boxCollider->SetEnabled(false);
}

template <class Coin>
void Collect(Coin& coin, engine::Collider2D& other) {
  GameManagerKnife* manager = GameManagerKnife::Instance();
  if (!manager || manager->GameState() != GameState::Playing) return;
  if (!other.gameObject().CompareTag("Finish")) return;
  LookUp(coin);
  SoundManager::Play(&SoundManager::hitCoin);
  // Without a wallet the coin still breaks; only the payment is skipped.
  if (CoinManager* wallet = CoinManager::Instance()) wallet->AddCoins(Coin::kCoinsPerCollect);
  coin.transform().SetParent(nullptr, true);
  HideWhole(coin);
  ReleasePieces(coin, CoinTuning::kCollectImpulse, CoinTuning::kCollectTorque);
  engine::Destroy(&coin.gameObject());
}

template <class Coin>
void Launch(Coin& coin) {
  LookUp(coin);
  coin.transform().SetParent(nullptr, true);
  if (engine::Rigidbody2D* body = coin.rigid.Get()) {
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    // The random strength makes coins launched together climb to different heights.
    const float up = engine::Random::Range(CoinTuning::kMinRewardImpulse, CoinTuning::kMaxRewardImpulse);
    body->AddForce({0.0f, up}, engine::ForceMode2D::Impulse);
    body->AddTorque(CoinTuning::kRewardTorque, engine::ForceMode2D::Impulse);
  }
  // Started after the impulse because the routine reads the upward speed; a coin without a body
  // skips the wait and bursts.
  coin.StartRoutine(coin.RewardingCoinsEffect());
}

// Rises while it still climbs (the first reading in the frame of the launch), then bursts.
template <class Coin>
engine::Routine RiseAndBurst(Coin& coin) {
  while (coin.rigid && coin.rigid->velocity().y > 0.0f) co_await engine::WaitForNextFrame();
  // With readings of 2.0, 0.5 and -0.3 the loop waits two frames and bursts on the third. No coins
  // are credited here.
  SoundManager::Play(&SoundManager::hitCoin);
  HideWhole(coin);
  if (GameManagerKnife* manager = GameManagerKnife::Instance())
    manager->PlayCoinExplodeParticle(coin.transform().position().xy());
  ReleasePieces(coin, CoinTuning::kBurstImpulse, CoinTuning::kBurstTorque);
  engine::Destroy(&coin.gameObject());
}

}  // namespace

template <int N>
void BasicCoin<N>::OnStart() {
  TakeParentAsTarget(*this);
}
template <int N>
void BasicCoin<N>::OnEnable() {
  // The callback captures this coin, so OnDisable() has to stop it.
  phase_.Start([this](GameState state) { ThrowOff(*this, state); });
}
template <int N>
void BasicCoin<N>::OnDisable() {
  phase_.Stop();
}
template <int N>
void BasicCoin<N>::OnTriggerEnter(engine::Collider2D& other) {
  Collect(*this, other);
}
template <int N>
void BasicCoin<N>::PlayRewardCoinsEffect() {
  Launch(*this);
}
template <int N>
engine::Routine BasicCoin<N>::RewardingCoinsEffect() {
  return RiseAndBurst(*this);
}

// The member bodies live in this source file, so each coin value in use needs its own
// instantiation here. The two constants must differ, as the same one may not be instantiated
// twice.
template class BasicCoin<CoinController::kCoinsPerCollect>;
template class BasicCoin<CoinController1::kCoinsPerCollect>;
