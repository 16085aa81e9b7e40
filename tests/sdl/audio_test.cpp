// The mixer device: voices, looping, pause and resume, volume; silence without a device.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <future>
#include <thread>

#include "platform/audio.h"
#include "platform/sdl/mixer_audio.h"
#include "sdl_fixture.h"

namespace {

engine::AudioClipPtr Tone(const std::string& name, double seconds) {
  auto c = std::make_shared<engine::AudioClip>();
  c->name = name;
  c->sampleRate = 22050;
  c->samples.resize(static_cast<size_t>(seconds * c->sampleRate));
  for (size_t i = 0; i < c->samples.size(); ++i) c->samples[i] = static_cast<std::int16_t>((i % 50) * 400 - 10000);
  return c;
}

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_.empty()) unsetenv(name_);
    else setenv(name_, old_.c_str(), 1);
  }

 private:
  const char* name_;
  std::string old_;
};

}  // namespace

TEST(MixerAudio, PlaysLoopsPausesResumesAndScalesEveryVoiceByTheMasterVolume) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  engine::sdl::MixerAudio audio;
  ASSERT_TRUE(audio.Open());
  const engine::AudioClipPtr blip = Tone("blip", 0.05), music = Tone("music", 0.2);
  audio.Play(1, blip, false, 1.0f);
  audio.Play(2, music, true, 0.5f);
  EXPECT_EQ(audio.ActiveVoiceCount(), 2);
  EXPECT_EQ(audio.ChannelVolume(2), 64);

  // The short clip ends by itself; the looping one keeps going well past its length.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_EQ(audio.ActiveVoiceCount(), 1);
  EXPECT_EQ(audio.ChannelVolume(1), -1);

  audio.Pause(2);
  EXPECT_TRUE(audio.VoicePaused(2));
  audio.Resume(2);
  EXPECT_FALSE(audio.VoicePaused(2));

  audio.SetMasterVolume(0);  // muted: every voice silent, and stays so for new ones
  EXPECT_EQ(audio.ChannelVolume(2), 0);
  audio.Play(3, blip, false, 1.0f);
  EXPECT_EQ(audio.ChannelVolume(3), 0);
  audio.SetMasterVolume(1);
  EXPECT_EQ(audio.ChannelVolume(2), 64);

  audio.Stop(2);
  EXPECT_EQ(audio.ChannelVolume(2), -1);
  // An empty clip is refused with a line, not played.
  engine::LogCapture cap;
  audio.Play(4, std::make_shared<engine::AudioClip>(engine::AudioClip{"nothing", 22050, {}}), false, 1.0f);
  EXPECT_EQ(audio.ChannelVolume(4), -1);
  EXPECT_TRUE(cap.Contains("nothing"));
}

// The device opens beside the first frames, and nothing waits for it: what is asked of the voices
// meanwhile is done, in order, once it is taken (a clip nobody else holds any more included).
TEST(MixerAudio, WhatIsAskedBeforeTheDeviceIsReadyIsDoneOnceItIsTaken) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  std::promise<void> ready;
  engine::sdl::MixerAudio audio(ready.get_future().share());
  const engine::AudioClipPtr music = Tone("music", 0.2), blip = Tone("blip", 0.2), click = Tone("click", 0.2);
  audio.Play(1, music, true, 0.5f);
  audio.Play(2, blip, true, 1.0f);
  audio.Stop(2);  // never heard
  audio.Play(3, click, true, 1.0f);
  audio.Pause(3);
  audio.Play(4, Tone("brief", 0.2), true, 1.0f);
  audio.SetVolume(1, 1.0f);
  audio.SetMasterVolume(0.5f);
  audio.SetSuspended(true);
  EXPECT_FALSE(audio.TakeIfReady()) << "still opening";

  ready.set_value();
  for (int i = 0; i < 5000 && !audio.TakeIfReady(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(audio.Open());
  EXPECT_EQ(audio.ActiveVoiceCount(), 3);
  EXPECT_EQ(audio.ChannelVolume(2), -1);
  EXPECT_EQ(audio.ChannelVolume(1), 64) << "its volume as last set, under the master volume";
  EXPECT_EQ(audio.PlayingVoiceCount(), 0) << "held by the suspension";
  audio.SetSuspended(false);
  EXPECT_EQ(audio.PlayingVoiceCount(), 2);
  EXPECT_TRUE(audio.VoicePaused(3)) << "paused by the game, so it stays paused";
}

TEST(MixerAudio, WithNoAudioDeviceTheGameRunsSilentlyAfterOneLogLine) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  engine::LogCapture cap;
  engine::sdl::MixerAudio audio;
  EXPECT_FALSE(audio.Open());
  EXPECT_EQ(cap.Count("no audio device", true), 1);
  const engine::AudioClipPtr blip = Tone("blip", 0.05);
  audio.Play(1, blip, true, 1.0f);
  audio.Pause(1);
  audio.Resume(1);
  audio.SetMasterVolume(0.3f);
  audio.Stop(1);
  EXPECT_EQ(audio.ActiveVoiceCount(), 0);
  EXPECT_EQ(cap.Lines().size(), 1u);
}

TEST(MixerAudio, TheGamesSourcesReachTheMixerAndTheListenerVolumeMutesThem) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  auto p = sdltest::Offscreen("audio");
  ASSERT_TRUE(p->Ok());
  if (!p->GetAudio().Open()) GTEST_SKIP() << "the dummy audio driver is not in this SDL build";
  engine::Ref<engine::AudioSource> source;
  auto clip = Tone("music", 0.3);
  p->GetEngine().RegisterScene(0, "sound", [&](engine::Scene& s) {
    source = &s.CreateObject("AudioManager").AddComponent<engine::AudioSource>(clip, true);
  });
  p->GetEngine().LoadSceneNow(0);
  source->Play();
  p->Step();
  EXPECT_EQ(p->GetAudio().ActiveVoiceCount(), 1);
  p->GetEngine().Audio().SetListenerVolume(0);
  EXPECT_EQ(p->GetAudio().MasterVolume(), 0.0f);
  source->Pause();
  source->UnPause();
  p->GetEngine().Audio().SetListenerVolume(1);
  source->Stop();
  EXPECT_EQ(p->GetAudio().ActiveVoiceCount(), 0);
}

TEST(MixerAudio, SuspendedEverythingHoldsStillAndOnlyWhatItHeldCarriesOn) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  engine::sdl::MixerAudio audio;
  ASSERT_TRUE(audio.Open());
  const engine::AudioClipPtr music = Tone("music", 0.2), click = Tone("click", 0.2);
  audio.Play(1, music, true, 1.0f);
  audio.Play(2, click, true, 1.0f);
  // The mixer marks a pause with the clock's milliseconds, and in its first millisecond that reads 0
  // (not paused): let the clock start.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  audio.Pause(2);  // paused by the game (its pause screen)
  ASSERT_EQ(audio.PlayingVoiceCount(), 1);

  audio.SetSuspended(true);
  EXPECT_EQ(audio.PlayingVoiceCount(), 0);
  EXPECT_EQ(audio.ActiveVoiceCount(), 2) << "held, not stopped";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(audio.ActiveVoiceCount(), 2);

  audio.SetSuspended(false);
  EXPECT_FALSE(audio.VoicePaused(1));
  EXPECT_TRUE(audio.VoicePaused(2)) << "what the game paused stays paused";
  audio.SetSuspended(false);  // a second "back" changes nothing
  EXPECT_TRUE(audio.VoicePaused(2));
}
