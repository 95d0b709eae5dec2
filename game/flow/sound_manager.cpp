#include "game/flow/sound_manager.h"

namespace GameAssets::GameSet::GameDevUtils::Managers {

void SoundManager::awake() {
  if (SoundManager* first = Get(); first != nullptr && first != this) {
    // A reloaded scene brought its own copy. Deactivate it now, not only at the end of the frame,
    // so none of its sources plays and its start never runs.
    gameObject().setActive(false);
    eng::destroy(&gameObject());
    return;
  }
  Instance = eng::Ref<SoundManager>(this);
  eng::dontDestroyOnLoad(&gameObject());
}

// Runs once for the kept service: later loads do not touch the music again.
void SoundManager::start() {
  if (Get() != this) return;
  eng::AudioSource* bg = bgSoundSource.get();
  if (bg == nullptr) {
    eng::Debug::logWarning("SoundManager: no background source assigned");
    return;
  }
  if (!bg->isPlaying()) {
    bg->clip = bgClip;
    bg->loop = true;
    bg->play();
  }
}

void SoundManager::PlayOneShot(const eng::AudioClip& clip, float volume) {
  eng::AudioSource* sfx = sFXSoundSource.get();
  if (sfx == nullptr) {
    eng::Debug::logWarning("SoundManager: no effects source assigned");
    return;
  }
  sfx->playOneShot(clip, volume);
}

void SoundManager::PlayButtonSound() { PlayOneShot(buttonClip, 1.0f); }

void SoundManager::EnableAudio(bool active) {
  if (eng::AudioSource* sfx = sFXSoundSource.get()) sfx->setEnabled(active);
}

void SoundManager::SetBgSoundSetting(bool toggle) {
  if (eng::AudioSource* bg = bgSoundSource.get()) bg->mute = !toggle;
}

void SoundManager::SetSfxSoundSetting(bool toggle) {
  if (eng::AudioSource* sfx = sFXSoundSource.get()) sfx->mute = !toggle;
}

}  // namespace GameAssets::GameSet::GameDevUtils::Managers
