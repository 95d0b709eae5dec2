/*
 * Holds object names and build indices as compile-time constants, so that the code creating an
 * object and the code looking it up can share one spelling. Nothing here runs or keeps state.
 * Changing a string renames the object only where the constant is used; a literal copy elsewhere
 * would stop matching.
 */
#pragma once
// Exact names of the main scene's objects that tools outside the scene look up (the headless
// session presses the buttons and drags on the input panel like a player would).
namespace content::objects {

// The race scene's canvas is called RaceCanvas, so the two differ by name as well as by scene.
inline constexpr const char* kCanvas = "Canvas";
inline constexpr const char* kInputPanel = "InputPanel";
inline constexpr const char* kHomePanel = "HomePanel";
inline constexpr const char* kTapToPlayButton = "TapToPlayButton";
inline constexpr const char* kGameplayPanel = "GameplayPanel";
inline constexpr const char* kCompletePanel = "CompletePanel";
inline constexpr const char* kNextButton = "NextButton";
inline constexpr const char* kFailPanel = "FailPanel";
inline constexpr const char* kReviveButton = "ReviveButton";
// The bare name belongs to this button alone; the other refusal buttons carry a prefix such as
// Bonus or Lizard, which lets a lookup by name tell them apart.
inline constexpr const char* kNoThanksButton = "NoThanksButton";
inline constexpr const char* kSplashLoadingScreen = "SplashLoadingScreen";
inline constexpr const char* kGameplayLoadingScreen = "GameplayLoadingScreen";
inline constexpr const char* kBonusPanel = "BonusPanel";
inline constexpr const char* kBonusClaimButton = "BonusClaimButton";
inline constexpr const char* kBonusNoThanksButton = "BonusNoThanksButton";
inline constexpr const char* kUpgradeCharacterButton = "UpgradeCharacterButton";
// The plain button and the Ad button are two objects, so a press has to name the right one of the
// pair.
inline constexpr const char* kUpgradeCharacterAdButton = "UpgradeCharacterAdButton";
inline constexpr const char* kUpgradeSpeedButton = "UpgradeSpeedButton";
inline constexpr const char* kUpgradeSpeedAdButton = "UpgradeSpeedAdButton";
inline constexpr const char* kGalleryButton = "GalleryButton";
inline constexpr const char* kGalleryPanel = "GalleryPanel";
inline constexpr const char* kGalleryCloseButton = "GalleryCloseButton";
inline constexpr const char* kGalleryInsectTab = "GalleryInsectTab";
inline constexpr const char* kGallerySpecialTab = "GallerySpecialTab";
inline constexpr const char* kGalleryCashButton = "GalleryCashButton";
inline constexpr const char* kSpecialOfferPanel = "SpecialOfferPanel";
inline constexpr const char* kSpecialOfferAdButton = "SpecialOfferAdButton";
// Has no Button suffix, unlike the other refusal buttons; the string must be matched as it stands.
inline constexpr const char* kSpecialOfferNoThanks = "SpecialOfferNoThanks";
inline constexpr const char* kSpecialOfferEquip = "SpecialOfferEquip";
inline constexpr const char* kOverlayCanvas = "OverlayCanvas";
inline constexpr const char* kRaceSplash = "RaceSplash";
inline constexpr const char* kOpenWorldSplash = "OpenWorldSplash";
inline constexpr const char* kLizardSplash = "LizardSplash";
inline constexpr const char* kNewInsectPanel = "NewInsectPanel";
inline constexpr const char* kNewInsectContinue = "NewInsectContinue";
inline constexpr const char* kLizardOfferPanel = "LizardOfferPanel";
inline constexpr const char* kLizardClaimButton = "LizardClaimButton";
inline constexpr const char* kLizardLetsPlayButton = "LizardLetsPlayButton";
inline constexpr const char* kLizardNoThanksButton = "LizardNoThanksButton";
inline constexpr const char* kNextLizardButton = "NextLizardButton";
inline constexpr const char* kOpenWorldCompletePanel = "OpenWorldCompletePanel";
inline constexpr const char* kOpenWorldNextButton = "OpenWorldNextButton";
inline constexpr const char* kOpenWorldDoubleButton = "OpenWorldDoubleButton";
inline constexpr const char* kOpenWorldBackButton = "OpenWorldBackButton";
// Constant and string differ: the object is called OpenWorld, without Area.
inline constexpr const char* kOpenWorldArea = "OpenWorld";
// Here too the string is not the constant's name: the object is PowerUpPoints.
inline constexpr const char* kOpenWorldPowerUps = "PowerUpPoints";
inline constexpr const char* kCatchAreaOfferPanel = "CatchAreaOfferPanel";
inline constexpr const char* kCatchAreaYesButton = "CatchAreaYesButton";
inline constexpr const char* kCatchAreaNoButton = "CatchAreaNoButton";
inline constexpr const char* kLevelUpOfferPanel = "LevelUpOfferPanel";
inline constexpr const char* kLevelUpNoThanksButton = "LevelUpNoThanksButton";
inline constexpr const char* kExitPanel = "ExitPanel";
inline constexpr const char* kTutorialContinueButton = "TutorialContinueButton";
// This is the object's name. SceneEventZone compares the tag, which is the same word but a
// separate property, so a new name here does not change that test.
inline constexpr const char* kPlayer = "Player";
// A different object from kPlayer, whose name it begins with: match the whole string, as a prefix
// search for Player would find both.
inline constexpr const char* kPlayerCarrier = "PlayerCarrier";

// Build indices of the scenes this content provides.
inline constexpr int kInsectSceneIndex = 1;
// This scene runs the same builders as index 1, so the names above serve both. Index 3 already
// belongs to the race scene, and each index must stay unique.
inline constexpr int kLizardSceneIndex = 2;

}  // namespace content::objects
