#pragma once
// SDL2_mixer, reached through a table of the functions the game's audio calls. On the desktop the
// library is opened as the audio starts, on a thread beside the first frames: it brings some
// fifteen libraries of its own (a synthesizer, codecs, and what they need), and mapping them all
// before main took about 4 ms of every start. The browser build links it in, and the table points
// straight at it.
#include <SDL_mixer.h>

#include <string>

namespace engine::sdl {

// Each function the table holds, named without its Mix_ prefix.
#define QUILLORY_MIXER_FUNCTIONS(F)                                                                    \
  F(OpenAudio) F(CloseAudio) F(QuerySpec) F(AllocateChannels) F(QuickLoad_RAW) F(FreeChunk) F(GetChunk) \
  F(PlayChannel) F(HaltChannel) F(Pause) F(Resume) F(Paused) F(Playing) F(Volume)

struct MixerLibrary {
#define QUILLORY_MIXER_FIELD(name) decltype(&Mix_##name) name = nullptr;
  QUILLORY_MIXER_FUNCTIONS(QUILLORY_MIXER_FIELD)
#undef QUILLORY_MIXER_FIELD
};

// The table, made once for the process (any thread may ask); nullptr, with the reason in `error`,
// when the library or one of its functions cannot be found.
const MixerLibrary* LoadMixerLibrary(std::string& error);

}  // namespace engine::sdl
