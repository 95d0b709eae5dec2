#include "game/race/ai_update_text.h"

#include <charconv>
#include <string_view>

#include "engine/anim/animator.h"

namespace game {

void AIUpdateText::awake() {
  instance = eng::Ref<AIUpdateText>(this);
  SetAiIdleStae();
}

void AIUpdateText::start() { CalculateTotalDistance(); }

void AIUpdateText::update() {
  UpdatePlayerCount();
  UpdateAICount();
  Check_PositionPlayer();
  Check_PositionAi();
}

void AIUpdateText::SetAiTrigger(const char* trigger) {
  for (const auto& racer : ai) {
    eng::GameObject* go = racer.get();
    if (!go) continue;
    if (eng::Animator* anim = go->getComponentInChildren<eng::Animator>(true)) anim->setTrigger(trigger);
  }
}

void AIUpdateText::SetAiIdleStae() { SetAiTrigger("Idle"); }
void AIUpdateText::SetAiWalkStae() { SetAiTrigger("Walk"); }

void AIUpdateText::CalculateTotalDistance() {
  const eng::Transform* player = racePlayer.get();
  const eng::GameObject* end = endPoint.get();
  if (player && end) totalDistance = eng::Vec3::distance(player->position(), end->transform().position());
}

void AIUpdateText::UpdatePlayerCount() {
  const eng::Transform* player = racePlayer.get();
  const eng::GameObject* end = endPoint.get();
  if (player && end) playerDistance = eng::Vec3::distance(player->position(), end->transform().position());
}

void AIUpdateText::UpdateAICount() {
  // Rebuilt every frame as zeros, then measured; resize keeps the storage once it has grown.
  aiDistance.assign(ai.size(), 0.0f);
  const eng::GameObject* end = endPoint.get();
  if (!end) return;
  const eng::Vec3 finish = end->transform().position();
  for (size_t i = 0; i < ai.size(); ++i)
    if (const eng::GameObject* go = ai[i].get()) aiDistance[i] = eng::Vec3::distance(go->transform().position(), finish);
}

float AIUpdateText::Distance(size_t entry) const { return entry == 0 ? playerDistance : aiDistance[entry - 1]; }

int AIUpdateText::Rank(size_t entry) const {
  const size_t n = aiDistance.size() + 1;
  if (entry >= n) return 0;
  const float d = Distance(entry);
  int rank = 1;
  for (size_t j = 0; j < n; ++j)
    if (Distance(j) < d) ++rank;
  return rank;
}

void AIUpdateText::WriteRank(eng::Text* label, int rank) {
  if (!label) return;
  // Written as "%d" would, without the formatting machinery: the labels are written every frame.
  char buf[12];
  const std::string_view digits(buf, static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, rank).ptr - buf));
  if (label->text != digits) label->text.assign(digits);
}

// Ranks the player among the computer racers; the ranking below writes the same label again in
// the same frame, as the two steps always have.
void AIUpdateText::Check_PositionPlayer() { WriteRank(playerText.get(), Rank(0)); }

void AIUpdateText::Check_PositionAi() {
  for (size_t i = 0; i < aiDistance.size(); ++i)
    if (i < aiText.size()) WriteRank(aiText[i].get(), Rank(i + 1));
  WriteRank(playerText.get(), Rank(0));
}

}  // namespace game
