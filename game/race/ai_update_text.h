#pragma once
// The live standings. Every frame each racer's straight-line distance to the finish point is
// measured and each racer is ranked 1 + the number of racers strictly nearer: equal distances
// share a rank and the next rank is skipped (1, 1, 3). The ranks go into one label per racer.
// A computer racer that is not assigned counts as standing on the finish point.
// The frame allocates nothing once the distance list has its size: labels are rewritten only
// when their rank changes, from a small buffer that fits the string's own storage.
#include <vector>

#include "engine/camera/virtual_camera.h"
#include "engine/engine.h"
#include "engine/ui/text.h"

namespace game {

class AIUpdateText final : public eng::Behaviour {
 public:
  ENG_COMPONENT(AIUpdateText)

  static inline eng::ClassWide<eng::Ref<AIUpdateText>> instance;
  [[nodiscard]] static AIUpdateText* Instance() { return instance.get().get(); }

  eng::Ref<eng::GameObject> endPoint;
  eng::Ref<eng::Transform> racePlayer;  // root of the player's racer
  std::vector<eng::Ref<eng::GameObject>> ai;
  eng::Ref<eng::Text> playerText;
  std::vector<eng::Ref<eng::Text>> aiText;  // one per entry of `ai`
  int updateTextCount = 0;                  // kept for the editor
  int updateTextCountPlayer = 0;            // kept for the editor
  int updateTextCountAi = 0;                // kept for the editor
  eng::Ref<eng::GameObject> raceinsectMesh;
  eng::Ref<eng::GameObject> raceinsectCanvas;
  eng::Ref<eng::VirtualCamera> playerCamera;
  eng::Ref<eng::VirtualCamera> stageCamera;
  float totalDistance = 0;
  float playerDistance = 0;
  std::vector<float> aiDistance;

  void SetAiIdleStae();
  void SetAiWalkStae();
  void CalculateTotalDistance();
  void UpdatePlayerCount();
  void UpdateAICount();
  void Check_PositionPlayer();
  void Check_PositionAi();

  // This frame's rank of the player (index 0) or of computer racer i (index i + 1).
  [[nodiscard]] int Rank(size_t entry) const;

  void awake() override;
  void start() override;
  void update() override;

 private:
  void SetAiTrigger(const char* trigger);
  [[nodiscard]] float Distance(size_t entry) const;
  static void WriteRank(eng::Text* label, int rank);
};

}  // namespace game
