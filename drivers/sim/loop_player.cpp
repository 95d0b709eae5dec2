/*
 * Presses the game's buttons by object name and judges each result by what changed in the game,
 * such as the coin balance, the evolution or the active scene, and not by the click alone.
 * Whatever takes time goes through waitFor(), which runs the caller's frame_ until a condition
 * holds or the time is up. A stage starts with beginStage() and may then use shop() and
 * tryRevive(); goOn() leaves its end panels, and awaitNextScene() should follow directly because
 * it compares against the scene it finds on entry.
 */
#include "drivers/sim/loop_player.h"

#include <cstdio>
#include <string>

#include "content/scene_objects.h"
#include "engine/host/host_bridge.h"
#include "engine/ui/button.h"
#include "game/ads/mediation_manager.h"
#include "game/character/character_controller.h"
#include "game/economy/coins_manager.h"
#include "game/economy/galary_manager.h"
#include "game/economy/upgarde_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/levelprogression.h"
#include "game/flow/player_pref_manager.h"
#include "game/flow/reference_manager.h"

namespace drivers::sim {
namespace {

namespace objects = content::objects;
// The time waitFor() books for each frame_ call. It is not measured, so its seconds are game
// seconds only if the caller's frame advances the game by this much.
constexpr double kFrame = 1.0 / 60.0;
// A person waits this long at most for a panel to come up or a scene to load.
constexpr double kPatience = 10;

// Asks only for an active object, so a greyed-out button counts as shown although live() rejects
// it.
bool shown(const char* objectName) {
  eng::GameObject* go = eng::GameObject::find(objectName);
  return go && go->activeInHierarchy();
}
// Null unless the object is active and carries an interactable button itself; a button on a child
// is not looked for.
eng::Button* live(const char* objectName) {
  eng::GameObject* go = eng::GameObject::find(objectName);
  if (!go || !go->activeInHierarchy()) return nullptr;
  eng::Button* b = go->getComponent<eng::Button>();
  return b && b->isInteractable() ? b : nullptr;
}
int coins() { return game::PlayerPrefManager::Coins(); }
VANTORIX::CharacterController3::CharacterController* character() {
  game::ReferenceManager* hub = game::ReferenceManager::Instance();
  return hub ? hub->characterController.get() : nullptr;
}
// Zero without a character, so a before and after comparison then reads as nothing bought.
int evolution() {
  auto* c = character();
  return c ? c->currentLevelCount : 0;
}
// The names must match the recorded host calls letter for letter, odd spelling included. An empty
// result tells afterFrame() that the call is no advert.
std::string advertKind(std::string_view method) {
  if (method == "ShowBanner") return "banner";
  if (method == "ShowIntersitial") return "interstitial";
  if (method == "showReward") return "rewarded video";
  if (method == "ShowAppOpen") return "app-open";
  return {};
}

}  // namespace

std::string_view spendPolicyName(SpendPolicy policy) {
  switch (policy) {
    case SpendPolicy::None: return "none";
    case SpendPolicy::Upgrades: return "upgrades";
    case SpendPolicy::Gallery: return "gallery";
    case SpendPolicy::Both: return "both";
  }
  return "?";
}

std::optional<SpendPolicy> parseSpendPolicy(std::string_view text) {
  // Parsing compares against spendPolicyName(), so a new policy needs both a case there and an
  // entry in this list. The match is case-sensitive.
  for (SpendPolicy p : {SpendPolicy::None, SpendPolicy::Upgrades, SpendPolicy::Gallery, SpendPolicy::Both})
    if (spendPolicyName(p) == text) return p;
  return std::nullopt;
}

LoopPlayer::LoopPlayer(LoopOptions options, Frame frame, Say say)
    : options_(options), frame_(std::move(frame)), say_(std::move(say)) {}

void LoopPlayer::attach() {
  detach();
  // Reading restarts at the first recorded call. A leftover index beyond a fresh, shorter list
  // would keep afterFrame() silent until the list outgrew it.
  seenCalls_ = 0;
  adverts_ = 0;
  rewardToken_ = game::MediationManager::onRewardMessage.subscribe([this](bool pending) {
    say_(pending ? "reward delivered to the advertising bridge" : "a reward message with nothing waiting for it");
  });
  choiceToken_ = game::SceneLoad::onLevelEndChoice.subscribe([this](game::SceneLoad::LevelEndChoice choice, bool built) {
    std::string where(game::SceneLoad::choiceName(choice));
    say_(built ? "level end: on to the " + where
               : "level end: the " + where + " would open here; it is not in this build, so the next level starts");
  });
}

LoopPlayer::~LoopPlayer() { detach(); }

void LoopPlayer::detach() {
  game::MediationManager::onRewardMessage.unsubscribe(rewardToken_);
  game::SceneLoad::onLevelEndChoice.unsubscribe(choiceToken_);
  rewardToken_ = choiceToken_ = 0;
}

template <class F>
bool LoopPlayer::waitFor(F done, double seconds) {
  // The condition is tested before each frame, so one that already holds costs no frame, and once
  // more after the last. Ten seconds come to about 600 frames.
  for (double t = 0; t < seconds; t += kFrame) {
    if (done()) return true;
    frame_();
  }
  return done();
}

bool LoopPlayer::press(const char* objectName) {
  eng::Button* b = live(objectName);
  return b && b->click();
}

void LoopPlayer::afterFrame() {
  const auto& calls = eng::HostBridge::simulated().calls();
  // The index survives between frames, so each recorded call is looked at once, however many
  // arrive in one frame.
  for (; seenCalls_ < calls.size(); ++seenCalls_) {
    const eng::HostCall& c = calls[seenCalls_];
    const std::string kind = advertKind(c.member);
    // Counts the request whatever its outcome, so an advert that failed to show is included.
    if (!kind.empty()) ++adverts_;
    if (!kind.empty()) say_("advert " + kind + ": " + (c.outcome.empty() ? "asked" : c.outcome));
  }
}

void LoopPlayer::beginStage() { revivedThisStage_ = false; }

bool LoopPlayer::earnCoins(const char* adButton, const char* what) {
  // Read before the press, so that a reward paid during the click itself still counts as a rise.
  const int before = coins();
  if (!press(adButton)) return false;
  say_(std::string("watches an advert for coins (") + what + ")");
  // Any rise ends the wait, even one too small for the price; buyers compare the balance with the
  // price again afterwards. The extra second leaves room for the reward to arrive after
  // kRewardSeconds.
  waitFor([&] { return coins() > before; }, kRewardSeconds + 1.0);
  if (coins() > before) {
    char buf[120];
    std::snprintf(buf, sizeof buf, "earned %d coins, balance %d", coins() - before, coins());
    say_(buf);
    return true;
  }
  say_("no reward came: no coins");
  return false;
}

bool LoopPlayer::bigEnough() {
  // With a ceiling of 5 the insect still buys at 4 and stops at 5. The default ceiling of 1 << 30
  // is in practice no limit.
  if (evolution() < options_.evolutionCeiling) return false;
  char buf[160];
  std::snprintf(buf, sizeof buf, "buys no more evolution: at %d the insect would outgrow the staircases", evolution());
  say_(buf);
  return true;
}

void LoopPlayer::buyCharacterUpgrade() {
  if (bigEnough()) return;
  // Without the coin button on screen, the advert button is tried first to raise the balance; if
  // no coins come, the purchase is given up.
  if (!shown(objects::kUpgradeCharacterButton) && !earnCoins(objects::kUpgradeCharacterAdButton, "character upgrade"))
    return;
  // Price and evolution are taken before the press, because the purchase may change both and the
  // report needs the old ones.
  const int price = game::UpgardeManager::UpgardePrice();
  const int before = evolution();
  if (coins() < price) {
    char buf[120];
    std::snprintf(buf, sizeof buf, "cannot afford the character upgrade (%d coins, balance %d)", price, coins());
    say_(buf);
    return;
  }
  press(objects::kUpgradeCharacterButton);
  char buf[160];
  // The press result is ignored: only a higher evolution counts as a purchase.
  if (evolution() > before) {
    ++purchases_;
    std::snprintf(buf, sizeof buf, "bought a character upgrade for %d coins: evolution %d, balance %d", price,
                  evolution(), coins());
  } else {
    std::snprintf(buf, sizeof buf, "the character upgrade changed nothing (evolution %d)", before);
  }
  say_(buf);
}

void LoopPlayer::buySpeedUpgrade() {
  if (!shown(objects::kUpgradeSpeedButton) && !earnCoins(objects::kUpgradeSpeedAdButton, "speed upgrade")) return;
  game::UpgardeManager* up = game::UpgardeManager::Instance();
  if (!up) return;
  const int price = up->speedPrice;
  const int level = up->speedLevel;
  // Too few coins end this quietly, unlike the character upgrade, which reports it. No ceiling
  // applies to speed.
  if (coins() < price) return;
  press(objects::kUpgradeSpeedButton);
  char buf[160];
  if (up->speedLevel > level) {
    ++purchases_;
    std::snprintf(buf, sizeof buf, "bought a speed upgrade for %d coins: speed %.2f (level %d), balance %d", price,
                  static_cast<double>(up->speed), up->speedLevel, coins());
    say_(buf);
  }
}

void LoopPlayer::visitGallery() {
  game::ReferenceManager* hub = game::ReferenceManager::Instance();
  GalarySystem::GalaryManager* galary = hub ? hub->galaryManager.get() : nullptr;
  // The press comes last because it opens the gallery; from here on every path must reach the
  // close button at the end.
  if (!galary || bigEnough() || !press(objects::kGalleryButton)) return;
  say_("opens the gallery");
  GalarySystem::GalaryItem* current = galary->currentGalaryItem.get();
  // The id of the current item serves as an index into characterItems: id 2 leads to entry 3, and
  // no current item to entry 0. Past the last entry there is nothing to buy, and only the special
  // items are looked at.
  const int next = current ? current->idCharacter + 1 : 0;
  GalarySystem::GalaryItem* item =
      next < static_cast<int>(galary->characterItems.size()) ? galary->characterItems[static_cast<size_t>(next)].get()
                                                             : nullptr;
  if (item && item->selectionButton && item->selectionButton->isInteractable()) {
    const std::string name = item->gameObject().name();
    const int before = evolution();
    const int price = item->price;
    // The result is not needed: the item is clicked either way, and the evolution shows whether it
    // unlocked.
    if (item->paymentMethod == GalarySystem::PaymentMethod::Cash && coins() < price)
      earnCoins(objects::kGalleryCashButton, "gallery");
    // Taken after any advert, so the reported cost is what the click itself took: 300 before and
    // 100 after gives 200 coins.
    const int balance = coins();
    item->selectionButton->click();
    if (item->paymentMethod == GalarySystem::PaymentMethod::Ads) {
      say_("gallery: " + name + " unlocks for a rewarded video");
      waitFor([&] { return evolution() > before; }, kRewardSeconds + 1.0);
    }
    char buf[200];
    if (evolution() > before) {
      ++purchases_;
      if (item->paymentMethod == GalarySystem::PaymentMethod::Cash)
        std::snprintf(buf, sizeof buf, "gallery: unlocked and selected %s for %d coins: evolution %d, balance %d",
                      name.c_str(), balance - coins(), evolution(), coins());
      else
        std::snprintf(buf, sizeof buf, "gallery: unlocked and selected %s for an advert: evolution %d", name.c_str(),
                      evolution());
    } else {
      std::snprintf(buf, sizeof buf, "gallery: %s stays locked (%d coins, balance %d)", name.c_str(), price, coins());
    }
    say_(buf);
  }
  // Wear the newest special item that is unlocked and not yet worn.
  for (int i = static_cast<int>(galary->specialItems.size()) - 1; i > 0; --i) {
    GalarySystem::GalaryItem* special = galary->specialItems[static_cast<size_t>(i)].get();
    // A true Lock() is what lets an item through here, whatever its name suggests. The loop runs
    // from the highest index down and leaves out entry 0.
    if (!special || !special->Lock()) continue;
    if (!galary->ContainSpecialCharacterId(i)) {
      press(objects::kGallerySpecialTab);
      special->selectionButton->click();
      say_("gallery: selected the special item " + special->gameObject().name());
    }
    // Stops at the first unlocked item even if it is already worn; going on would put on an older
    // one instead.
    break;
  }
  press(objects::kGalleryCloseButton);
}

void LoopPlayer::shop() {
  // Under Both the upgrades are bought first, and the gallery gets the coins that are left.
  const bool upgrades = options_.spend == SpendPolicy::Upgrades || options_.spend == SpendPolicy::Both;
  const bool gallery = options_.spend == SpendPolicy::Gallery || options_.spend == SpendPolicy::Both;
  if (upgrades) {
    buyCharacterUpgrade();
    buySpeedUpgrade();
  }
  if (gallery) visitGallery();
}

bool LoopPlayer::tryRevive() {
  if (!options_.revive || revivedThisStage_) return false;
  if (!waitFor([] { return live(objects::kReviveButton) != nullptr; }, kPatience)) return false;
  // Set before the outcome is known, so an advert without a reward also uses up the stage's one
  // revive.
  revivedThisStage_ = true;
  press(objects::kReviveButton);
  say_("presses revive (a rewarded video)");
  const bool revived =
      waitFor([] { return game::GameController::gameState.get() == game::GameState::Revive; }, kRewardSeconds + 1.0);
  say_(revived ? "revived: the run goes on" : "no reward came: no revive");
  return revived;
}

void LoopPlayer::reportTorch() {
  char buf[120];
  // The planet is counted from zero, so planet 0 is reported as planet 1.
  std::snprintf(buf, sizeof buf, "torch step %d, planet %d", game::Levelprogression::torchProgress(),
                game::Levelprogression::Planet() + 1);
  say_(buf);
}

bool LoopPlayer::goOn(game::GameState end, std::string& error) {
  if (end == game::GameState::Fail) {
    if (!waitFor([] { return live(objects::kNoThanksButton) != nullptr; }, kPatience) ||
        !press(objects::kNoThanksButton)) {
      error = "the fail panel's no-thanks button could not be pressed";
      return false;
    }
    say_("presses no thanks: the level starts again");
    return true;
  }
  // The end panel can continue in several ways, and whichever comes up first ends the wait.
  auto ready = [] {
    return live(objects::kNextButton) || live(objects::kNextLizardButton) || live(objects::kNewInsectContinue) ||
           shown(objects::kLizardOfferPanel);
  };
  if (!waitFor(ready, kPatience)) {
    error = "no button came up on the complete panel";
    return false;
  }
  if (shown(objects::kLizardOfferPanel)) {
    reportTorch();
    say_("lizard offer: a planet's torch is full and the lizard world is open");
    // The results of the wait and the press are not checked; if the offer stays open and no next
    // button comes up, the failure shows in the error at the end.
    waitFor([] { return live(objects::kLizardNoThanksButton) != nullptr; }, kPatience);
    press(objects::kLizardNoThanksButton);
    say_("the lizard offer is declined: the session stays in this scene");
    waitFor([] { return live(objects::kNextButton) || live(objects::kNextLizardButton); }, kPatience);
  } else if (!live(objects::kNewInsectContinue)) {
    reportTorch();
  }
  // Tried before the next buttons, and needs no check beforehand: press() returns false when the
  // button is not live.
  if (press(objects::kNewInsectContinue)) {
    say_("a new insect joins: continue");
    return true;
  }
  if (press(objects::kNextButton) || press(objects::kNextLizardButton)) {
    say_("presses next");
    return true;
  }
  error = "the next button could not be pressed";
  return false;
}

bool LoopPlayer::awaitNextScene(const std::string& mainScene, std::string& error) {
  // A reload of the main scene keeps its name, so the hub's id is what tells the new scene from
  // the old one.
  const eng::ObjectId before = game::ReferenceManager::Instance() ? game::ReferenceManager::Instance()->id() : eng::ObjectId{};
  // Looked up before the wait, since a finished load may take the splash away.
  const char* splash = nullptr;
  for (const char* s : {objects::kRaceSplash, objects::kLizardSplash, objects::kOpenWorldSplash}) {
    if (shown(s)) {
      splash = s;
      break;
    }
  }
  auto loaded = [&] {
    game::ReferenceManager* hub = game::ReferenceManager::Instance();
    // A missing hub under the same name does not count as loaded; the wait goes on until a hub
    // with another id appears.
    return eng::SceneManager::activeScene().name != mainScene || (hub && hub->id() != before);
  };
  if (!waitFor(loaded, kPatience)) {
    error = "the level-end buttons never loaded a scene";
    return false;
  }
  const std::string scene = eng::SceneManager::activeScene().name;
  say_("scene " + scene + " loads" + (splash ? std::string(" behind the ") + splash : std::string()));
  return true;
}

bool LoopPlayer::awaitScene(const std::string& scene, std::string& error) {
  // The name alone is not enough, as later steps need the hub. If both already hold, this returns
  // without running a frame, so call it only once the other scene is active.
  auto back = [&] { return eng::SceneManager::activeScene().name == scene && game::ReferenceManager::Instance(); };
  if (!waitFor(back, kPatience)) {
    error = "the scene " + scene + " did not load again";
    return false;
  }
  say_("back in " + scene);
  return true;
}

}  // namespace drivers::sim
