#pragma once
// Exact names of the race scene's objects that tools outside the scene look up (the headless
// session and the terminal game press the race's buttons and drag on its input panel).
namespace content::race_objects {
inline constexpr const char* kCanvas = "RaceCanvas";
inline constexpr const char* kInputPanel = "RaceInputPanel";
inline constexpr const char* kHomePanel = "HomeRacePanel";
inline constexpr const char* kTapToStartButton = "TapToStartButton";
inline constexpr const char* kCompletePanel = "RaceCompletePanel";
inline constexpr const char* kNextRaceButton = "NextRaceButton";
inline constexpr const char* kCompleteHomeButton = "CompleteHomeButton";
inline constexpr const char* kFailPanel = "RaceFailPanel";
inline constexpr const char* kRetryButton = "RetryRaceButton";
inline constexpr const char* kFailHomeButton = "FailHomeButton";
inline constexpr const char* kLoading = "RaceLoading";
inline constexpr const char* kCentrePath = "CentrePath";
inline constexpr const char* kPlayerRacer = "PlayerRacer";
// The race scene's place in the build.
inline constexpr int kRaceSceneIndex = 3;
inline constexpr const char* kRaceSceneName = "Race";
}  // namespace content::race_objects
