/*
 * Fills one process-wide table of mixer functions, by name from a shared library or, in the
 * browser build, from linked symbols, and hands it out only when every entry was found.
 */
#include "mixer_library.h"

#include <mutex>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace engine::sdl {

namespace {

#ifdef __EMSCRIPTEN__
bool Fill(MixerLibrary& m, std::string&) {
#define QUILLORY_MIXER_LINKED(name) m.name = &Mix_##name;
  QUILLORY_MIXER_FUNCTIONS(QUILLORY_MIXER_LINKED)
#undef QUILLORY_MIXER_LINKED
  return true;
}
#else
template <class Function>
bool Find(void* library, const char* name, Function& out, std::string& error) {
  out = reinterpret_cast<Function>(dlsym(library, name));
  // The first missing name is the one reported; later misses leave it in place.
  if (out == nullptr && error.empty()) error = std::string(QUILLORY_MIXER_LIBRARY) + " has no " + name;
  return out != nullptr;
}

bool Fill(MixerLibrary& m, std::string& error) {
  // Never closed: the mixer's threads and callbacks live as long as the process.
  void* library = dlopen(QUILLORY_MIXER_LIBRARY, RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = dlerror();
    error = why != nullptr ? why : "cannot open " QUILLORY_MIXER_LIBRARY;
    return false;
  }
  bool ok = true;
// Find comes before ok, so one miss does not stop the remaining lookups.
#define QUILLORY_MIXER_FOUND(name) ok = Find(library, "Mix_" #name, m.name, error) && ok;
  QUILLORY_MIXER_FUNCTIONS(QUILLORY_MIXER_FOUND)
#undef QUILLORY_MIXER_FOUND
  return ok;
}
#endif

}  // namespace

const MixerLibrary* LoadMixerLibrary(std::string& error) {
  static std::once_flag once;
  static MixerLibrary table;
  static bool ok = false;
  static std::string problem;
  // The outcome is kept either way: after a failure, later callers get the same reason and no
  // second try.
  std::call_once(once, [] { ok = Fill(table, problem); });
  if (!ok) error = problem;
  return ok ? &table : nullptr;
}

}  // namespace engine::sdl
