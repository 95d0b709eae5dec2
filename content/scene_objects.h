#pragma once
// Exact names of the main scene's objects that tools outside the scene look up (the headless
// session presses the buttons and drags on the input panel like a player would).
namespace content::objects {

inline constexpr const char* kCanvas = "Canvas";
inline constexpr const char* kInputPanel = "InputPanel";
inline constexpr const char* kHomePanel = "HomePanel";
inline constexpr const char* kTapToPlayButton = "TapToPlayButton";
inline constexpr const char* kGameplayPanel = "GameplayPanel";
inline constexpr const char* kCompletePanel = "CompletePanel";
inline constexpr const char* kNextButton = "NextButton";
inline constexpr const char* kFailPanel = "FailPanel";
inline constexpr const char* kReviveButton = "ReviveButton";
inline constexpr const char* kNoThanksButton = "NoThanksButton";
inline constexpr const char* kSplashLoadingScreen = "SplashLoadingScreen";
inline constexpr const char* kGameplayLoadingScreen = "GameplayLoadingScreen";
inline constexpr const char* kBonusPanel = "BonusPanel";
inline constexpr const char* kBonusClaimButton = "BonusClaimButton";
inline constexpr const char* kBonusNoThanksButton = "BonusNoThanksButton";
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kPlayerCarrier = "PlayerCarrier";

// Build indices of the scenes this content provides.
inline constexpr int kInsectSceneIndex = 1;
inline constexpr int kLizardSceneIndex = 2;

}  // namespace content::objects
