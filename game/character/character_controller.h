#pragma once
// The player's insect in the main scene (one per scene, on the object tagged "Player").
// It owns the evolution level (a 1-based count, the bar that moves it in quarter steps and the
// model shown per level), the movement behaviours and their switching with the game state, the
// run along the level path, the revive sequence and the larva ring of the fight encounter.
// It is the scene's only effect container (forwarding to its own EffectContainer) and a
// damageable (forwarding to its health system). The open-world fields are used by the
// open-world entry and rewards.
// The implementation is split by concern: character_controller.cpp (life cycle, forwarding,
// behaviours, game-state reactions), character_evolution.cpp (level, model, bar, death),
// character_encounter.cpp (larva ring), character_revive.cpp and character_open_world.cpp.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/particle_effect.h"
#include "engine/camera/virtual_camera.h"
#include "engine/engine.h"
#include "engine/path/path_mover.h"
#include "engine/physics/physics.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "game/character/character_behaviour.h"
#include "game/character/game_dev_behaviour.h"
#include "game/interact/health_system.h"
#include "game/interact/i_effect_container.h"

namespace game {
class UIManager;
class InsectController;
class LookAtManager;
class MoveTowardPlayer;
}  // namespace game

namespace VANTORIX::CharacterController3 {

class UpgradeCharOpenWorld;

class CharacterController final : public GameDevUtils::GameDevBehaviour,
                                  public VANTORIX::InteractSyetem::IEffectContainer,
                                  public GameDevUtils::HealthSystem::IDamageable {
 public:
  ENG_COMPONENT(CharacterController)

  // One model per evolution level, in editor order.
  struct InsectsData {
    eng::Ref<eng::GameObject> insect;  // a child of the character
    int level = 0;                     // 1..35
    eng::Ref<eng::Animator> animator;
    float canvusOffset = 0;  // local height of canvasPlayer while this model shows
  };

  // Models above this level are never shown.
  static constexpr int kMaxModelLevel = 35;
  // Radius of the larva ring.
  static constexpr float kLarwaRadius = 5;

  // Raised with true 0.5 s after the last larva of a ring has appeared. Emptied when a
  // controller is destroyed.
  static inline eng::Event<bool> onFight;
  // Raised at the start of every model change, with the requested level.
  static inline eng::Event<int> onCharacterUpdate;

  // --- fields, in declaration order ---------------------------------------------------------
  eng::Ref<eng::Rigidbody> m_Rigidbody;
  bool isTesting = false;
  int testLevelCount = 1;
  eng::Ref<eng::ParticleEffect> win;
  eng::Ref<eng::DesignedTween> barSprite;  // its object's "Rotate" tween restarts on bar changes
  eng::Ref<eng::GameObject> hand;
  eng::Ref<eng::GameObject> tap;
  bool inGamePlay = false;
  eng::Ref<eng::ParticleEffect> lizardCollection;
  eng::Ref<eng::ParticleEffect> collectionParticle;
  eng::Ref<eng::ParticleEffect> deathParticle;
  eng::Ref<eng::GameObject> splashPrefeb;  // template
  eng::Ref<eng::ParticleEffect> skullPickupParticle;
  eng::Ref<eng::ParticleEffect> hitOnHigerlevelParticle;
  eng::Ref<eng::ParticleEffect> upGradelevelParticle;
  eng::Ref<eng::GameObject> canvasPlayer;
  eng::Ref<eng::GameObject> progressionbar;
  eng::Ref<eng::GameObject> levelFiller;
  std::vector<InsectsData> insects;
  eng::Ref<eng::GameObject> currentInsect;
  eng::Ref<eng::Animator> currentInsectAnimator;
  int currentLevel = 0;
  eng::Ref<eng::Text> upGradeText;
  int currentLevelCount = 1;  // the authoritative evolution count; editor value = scene start
  // By fixed index: 0 main movement, 1 fight, 2 jump. Shared assets.
  std::vector<std::shared_ptr<CharacterBehaviour>> behaviours;
  GameDevUtils::HealthSystem::HealthSystem healthSystem;
  int currentBehaviour = 0;
  std::shared_ptr<VANTORIX::InteractSyetem::IEffectContainer> effectContainer;  // made on creation
  eng::Ref<eng::PathMover> splineMove;
  eng::Ref<game::UIManager> uIManager;
  eng::Ref<eng::Image> reviveFiller;  // its parent object is the countdown panel
  int totallCollection = 0;
  eng::Ref<eng::Animator> cameraAnimator;
  eng::Ref<eng::GameObject> larwaPrefeb;  // template carrying a Lawra
  int totalLarwa = 0;
  int eatLarwa = 0;
  eng::Ref<eng::VirtualCamera> virtualCamera;

  // Open world.
  eng::Ref<eng::GameObject> openWorldEnv;
  eng::Ref<eng::Transform> openWorldInsectSpawnPos;
  eng::Ref<eng::GameObject> endPoint;
  eng::Ref<eng::GameObject> openWorldFadePanel;
  eng::Ref<eng::GameObject> cameraAnimatorObject;
  eng::Ref<eng::Joystick> insectJoystick;
  eng::Ref<game::InsectController> insectController;
  eng::Ref<eng::Button> openWorldBackButton;
  eng::Ref<eng::Transform> portalParticleSpawnPoint;
  eng::Ref<eng::GameObject> lineRendererPrefeb;  // template
  eng::Ref<eng::Transform> lineTarget;
  eng::Ref<eng::GameObject> squidManBoneParticle;  // template
  eng::Ref<eng::Transform> squidManBoneParticleSpawnPoint;
  bool openWorldCheck = false;
  eng::Ref<eng::Text> eatTotalSquidMans_Text;
  eng::Ref<eng::Text> totallCollection_Text;
  int currentsquidManseatValue = 0;
  eng::Ref<eng::GameObject> portalParticles;  // template
  eng::Ref<eng::GameObject> areaWinParticle;  // template
  eng::Ref<eng::Transform> areaWinParticleSpawnPoint;
  eng::Ref<eng::Transform> insect;
  int id = 0;
  eng::Ref<eng::VirtualCamera> virtualCameraOpenWorld;
  eng::Ref<eng::VirtualCamera> cutSceneCamera;
  eng::Ref<eng::VirtualCamera> casleCamera;
  eng::Ref<eng::GameObject> offAllAi;
  eng::Ref<eng::GameObject> arrow;
  std::vector<eng::Ref<game::MoveTowardPlayer>> moveScript;
  eng::Ref<game::LookAtManager> LookAtManager;
  bool checkOpenWorldCompleteState = false;
  eng::Ref<eng::GameObject> openWorldCharacters;
  eng::Ref<eng::ParticleEffect> detectAreaParticleSystem;
  eng::Ref<eng::GameObject> cutSceneCasle;
  eng::Ref<UpgradeCharOpenWorld> panelsToDeactivate;
  eng::Ref<eng::Transform> playerBoostpar_SpawnPoint;
  eng::Ref<eng::ParticleEffect> playerBoostpar;
  eng::Ref<eng::GameObject> freePlayEnv;  // template
  eng::Ref<eng::Transform> freePlaySpawnPoint;
  eng::Ref<eng::GameObject> portal1;
  std::vector<eng::Ref<eng::GameObject>> AnimateCashOnVRewardedVideo;
  eng::Ref<eng::Transform> target;
  eng::Ref<eng::Transform> cashInitialPos;

  // --- IDamageable ---------------------------------------------------------------------------
  [[nodiscard]] bool IsDestroyed() const override { return isDestroyed_; }
  void IsDestroyed(bool destroyed) override { isDestroyed_ = destroyed; }
  void Damage(float damageAmount, eng::Vec3 hitPoint) override;
  void DestroyObject() override;

  // --- IEffectContainer: forwarded to effectContainer ------------------------------------------
  bool AddEffect(const std::string& effectId, std::shared_ptr<VANTORIX::InteractSyetem::IEffect> effect) override;
  void EmitEffect(const VANTORIX::InteractSyetem::IEffector& effect) override;
  void EmitEffect(const std::string& effectId) override;

  // --- evolution level -----------------------------------------------------------------------
  // Shows the model of `levelType`, writes the level text and re-applies the special item.
  void UpgardeLevelOfCharacter(int levelType);
  // A quarter step (or any step) on the bar; `levelType` is ignored.
  void CurrentPorgression(int levelType, float value);
  // Tweens the bar by `value` over 0.1 s (clamped to 0..1), then checks the level.
  void UpdateBar(float value);
  void SetSpecialItem(int32_t itemId);
  // Test button: one level up, saved, model changed (text and currentLevel are left).
  void TestCharacter();

  // --- behaviours ----------------------------------------------------------------------------
  void RunBehaviour(int behaviorIndex);
  void RunAdditiveBehaviour(int behaviorIndex);
  void StopAllBehaviours();

  // --- game-state reactions --------------------------------------------------------------------
  void GameStart();
  void GameStop();
  void GamepauseOnTutorial(bool canStop);

  // --- encounters and revive -----------------------------------------------------------------
  void GenrateLarwa(int amount, eng::Ref<eng::Transform> larwaTarget);

  // --- open world ----------------------------------------------------------------------------
  // Walks into the portal; the camera cut and the open-world set-up follow on their own.
  void OpenWorldScenario();
  // Sizes the catch ring to the evolution level and hands its scale to the area's manager.
  void PlayerDetectionArea();
  void DestroyPortalPartoicle();
  // The end panel's double-reward button: a rewarded video that pays OpenWorldDoubleReward.
  void DoubleReward();
  void OpenWorldDoubleReward();
  void AnimateCash();
  // The refusal button of the open-world upgrade offer: closes `panelsToDeactivate`'s offer.
  void RewardedNoClick();
  void RewardedYesClick() {}
  void OnClickRestart();
  void SceneLoad();
  // The catch ring's local scale at an evolution level.
  [[nodiscard]] static float DetectionScale(int level);
  // The fail panel's revive button: asks for a rewarded video that pays ReviveCharacter.
  void Revive();
  void ReviveCharacter();

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void InitializeAllBehaviors();
  void ChangeCharacter(int levelType);
  void OnCompleteCheckProgression();
  void DeathSequence();
  void BeatenInOpenWorld();
  void SetUpFreePlay();
  void OpenWorldCameraCut();
  void OpenWorldSetUp();
  void CreateEnemiesAroundPoint(int num, eng::Vec3 point, float radius, eng::Ref<eng::Transform> larwaTarget);
  eng::Routine Delay(int num, eng::Vec3 point, float radius, eng::Ref<eng::Transform> larwaTarget);
  eng::Routine DelayInRevive();
  void AfterReviveCountdown();
  // The behaviour at `index`, or null for an index outside the array or an empty slot.
  [[nodiscard]] CharacterBehaviour* behaviourAt(int index) const;

  bool isDestroyed_ = false;
  // How the scene set the body up for the run (read at the first enable): the revive gives it
  // back after a deadly hurdle made it kinematic.
  bool runBodyKinematic_ = false;
};

}  // namespace VANTORIX::CharacterController3
