#pragma once
// The one sound service: a looping music channel and a single effects channel on which clips
// are played at a volume. It is kept across scene loads; the copy that a reloaded scene brings
// along removes itself, so the music runs on without a restart.
//
// Callers: if (auto* s = SoundManager::Get()) s->PlayOneShot(s->eatInsect, 1);
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"

namespace GameAssets::GameSet::GameDevUtils::Managers {

class SoundManager : public eng::Component {
 public:
  ENG_COMPONENT(SoundManager)

  // The published service; reads empty once it is destroyed.
  static inline eng::ClassWide<eng::Ref<SoundManager>> Instance;
  [[nodiscard]] static SoundManager* Get() { return Instance.get().get(); }

  eng::Ref<eng::AudioSource> bgSoundSource;
  eng::Ref<eng::AudioSource> sFXSoundSource;
  eng::AudioClip bgClip;

  eng::AudioClip buttonClip;
  eng::AudioClip eatInsect;
  eng::AudioClip bombHitClip;
  eng::AudioClip shoot;
  eng::AudioClip upGrade;
  eng::AudioClip downGrade;
  eng::AudioClip skullcollection;
  eng::AudioClip progression;
  eng::AudioClip cash;
  eng::AudioClip hitBiggerInsect;
  eng::AudioClip squidManDieSound;
  eng::AudioClip portalOpenSound;
  eng::AudioClip areaWinSound;
  eng::AudioClip raceCollectBooster;
  eng::AudioClip raceCompleteSound;

  // Plays `clip` once on the effects channel, over whatever it is already playing.
  void PlayOneShot(const eng::AudioClip& clip, float volume);
  // `buttonClip` at volume 1.
  void PlayButtonSound();
  // Switches the effects channel on or off (the sound-effects setting); music is not touched.
  void EnableAudio(bool active);
  // Mutes the music when `toggle` is false.
  void SetBgSoundSetting(bool toggle);
  // Mutes the effects channel when `toggle` is false.
  void SetSfxSoundSetting(bool toggle);

  void awake() override;
  void start() override;
};

}  // namespace GameAssets::GameSet::GameDevUtils::Managers
