/*
 * Switches the three race panels in response to four race events. The home and gameplay handlers
 * act at once, while the two end handlers start coroutines that wait, ask for an interstitial and
 * then show their panel. ActivePanel sets all three panels on every call, so a newly shown panel
 * replaces the previous one. The win path stores its progress before its first wait, which keeps
 * the result even if the scene goes away during the delays.
 */
#include "game/race/race_ui_manager.h"

#include <vector>

#include "game/ads/mediation_manager.h"
#include "game/race/ai_update_text.h"
#include "game/race/path_follower.h"
#include "game/race/race_game_controller.h"
#include "game/race/race_levels_manager.h"

namespace game {

namespace {
void ShowInterstitial() {
  if (MediationManager* ads = MediationManager::Instance()) ads->ShowIntersitial();
}
}  // namespace

void RaceUIManager::awake() {
  instance = eng::Ref<RaceUIManager>(this);
  RaceGameController::onHomeRace.subscribe(this, &RaceUIManager::HomeRace);
  RaceGameController::onGameplayRace.subscribe(this, &RaceUIManager::GameplayRace);
  RaceGameController::onCompleteRaceLevel.subscribe(this, &RaceUIManager::OnCompleteRaceLevel);
  RaceGameController::onLevelFailRace.subscribe(this, &RaceUIManager::OnFailRace);
}

void RaceUIManager::ActivePanel(bool homeRace, bool failRace, bool completeRace) {
  if (eng::GameObject* p = homeRacePanel.get()) p->setActive(homeRace);
  if (eng::GameObject* p = raceCompletePanel.get()) p->setActive(completeRace);
  if (eng::GameObject* p = raceFailPanel.get()) p->setActive(failRace);
}

void RaceUIManager::HomeRace() { ActivePanel(true, false, false); }

void RaceUIManager::GameplayRace() {
  ActivePanel(false, false, false);
  if (AIUpdateText* standings = AIUpdateText::Instance()) standings->SetAiWalkStae();
  RaceLevelsManager* tracks = RaceLevelsManager::Instance();
  // Without a levels manager or a shown track the method ends here: the panels are already hidden,
  // but no follower is enabled.
  eng::GameObject* track = tracks ? tracks->ShownLevel() : nullptr;
  if (!track) return;
  std::vector<PathFollower1*> followers;
  track->getComponentsInChildren(followers, true);
  for (PathFollower1* f : followers) f->setEnabled(true);
}

void RaceUIManager::OnCompleteRaceLevel() { startCoroutine(DelayRace()); }

void RaceUIManager::OnFailRace() { startCoroutine(DelayOnFailRace()); }

eng::Routine RaceUIManager::DelayRace() {
  // Both branches raise the stored index by one, for example from 4 to 5. The first also keeps the
  // manager's raceLevelNo equal to the stored value.
  if (RaceLevelsManager* tracks = RaceLevelsManager::Instance()) {
    tracks->raceLevelNo = RaceLevelsManager::CurrentRaceLevel();
    tracks->raceLevelNo += 1;
    RaceLevelsManager::CurrentRaceLevel(tracks->raceLevelNo);
  } else {
    RaceLevelsManager::CurrentRaceLevel(RaceLevelsManager::CurrentRaceLevel() + 1);
  }
  co_await eng::WaitForSeconds{1.0f};
  ShowInterstitial();
  co_await eng::WaitForSeconds{0.3f};
  // The complete panel appears 1.0 + 0.3 + 0.2 = 1.5 seconds after the win, not counting the
  // advertisement call.
  startCoroutine(OnCompleteRace());
}

eng::Routine RaceUIManager::OnCompleteRace() {
  co_await eng::WaitForSeconds{0.2f};
  ActivePanel(false, false, true);
}

// The fail panel comes after 1.7 + 0.3 = 2 seconds.
eng::Routine RaceUIManager::DelayOnFailRace() {
  co_await eng::WaitForSeconds{1.7f};
  ShowInterstitial();
  co_await eng::WaitForSeconds{0.3f};
  ActivePanel(false, true, false);
}

}  // namespace game
