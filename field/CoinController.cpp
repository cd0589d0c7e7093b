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

void CoinController::LookUp() {
  if (!rigid) rigid = gameObject().GetComponent<engine::Rigidbody2D>();
  if (!spRender) spRender = gameObject().GetComponent<engine::SpriteRenderer>();
  if (!boxCollider) boxCollider = gameObject().GetComponent<engine::BoxCollider2D>();
}

void CoinController::OnStart() {
  LookUp();
  engine::Transform* parent = transform().parent();
  target = parent ? &parent->gameObject() : nullptr;
}

void CoinController::OnEnable() {
  phase_.Start([this](GameState state) {
    if (state != GameState::FinishState) return;
    // A reward coin has no target and is never on the field when a stage ends.
    engine::GameObject* targetObject = target.Get();
    if (!targetObject) return;
    LookUp();
    const Vec2 centre = targetObject->transform().position().xy();
    transform().SetParent(nullptr, true);
    if (engine::Rigidbody2D* body = rigid.Get()) {
      body->SetBodyType(engine::RigidbodyType2D::Dynamic);
      body->AddForceAtPosition({0.0f, 10.0f}, centre, engine::ForceMode2D::Impulse);
      body->AddTorque(3.0f, engine::ForceMode2D::Impulse);
    }
  });
}

void CoinController::OnDisable() { phase_.Stop(); }

void CoinController::ReleasePieces(float impulse, float torque) {
  const Vec2 centre = transform().position().xy();
  for (const auto& handle : coinPieces) {
    engine::Rigidbody2D* piece = handle.Get();
    if (!piece) continue;
    engine::GameObject& pieceObject = piece->gameObject();
    pieceObject.SetActive(true);
    pieceObject.transform().SetParent(nullptr, true);
    const Vec2 direction = (pieceObject.transform().position().xy() - centre).Normalized();
    piece->SetBodyType(engine::RigidbodyType2D::Dynamic);
    piece->AddForceAtPosition(direction * impulse, centre, engine::ForceMode2D::Impulse);
    piece->AddTorque(torque, engine::ForceMode2D::Impulse);
    engine::Destroy(&pieceObject, kPieceLifetime);
  }
}

void CoinController::OnTriggerEnter(engine::Collider2D& other) {
  GameManagerKnife* manager = GameManagerKnife::Instance();
  if (!manager || manager->GameState() != GameState::Playing) return;
  if (!other.gameObject().CompareTag("Finish")) return;
  LookUp();
  SoundManager::Play(&SoundManager::hitCoin);
  if (CoinManager* wallet = CoinManager::Instance()) wallet->AddCoins(CoinsPerCollect());
  transform().SetParent(nullptr, true);
  if (spRender) spRender->SetEnabled(false);
  if (boxCollider) boxCollider->SetEnabled(false);
  ReleasePieces(kCollectImpulse, kCollectTorque);
  engine::Destroy(&gameObject());
}

void CoinController::PlayRewardCoinsEffect() {
  LookUp();
  transform().SetParent(nullptr, true);
  if (engine::Rigidbody2D* body = rigid.Get()) {
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    body->AddForce({0.0f, engine::Random::Range(20.0f, 40.0f)}, engine::ForceMode2D::Impulse);
    body->AddTorque(3.0f, engine::ForceMode2D::Impulse);
  }
  StartRoutine(RewardingCoinsEffect());
}

engine::Routine CoinController::RewardingCoinsEffect() {
  while (rigid && rigid->velocity().y > 0.0f) co_await engine::WaitForNextFrame();
  SoundManager::Play(&SoundManager::hitCoin);
  if (spRender) spRender->SetEnabled(false);
  if (boxCollider) boxCollider->SetEnabled(false);
  if (GameManagerKnife* manager = GameManagerKnife::Instance())
    manager->PlayCoinExplodeParticle(transform().position().xy());
  ReleasePieces(kBurstImpulse, kBurstTorque);
  engine::Destroy(&gameObject());
}
