#include "dictionary/word_list_check.h"

#include "dictionary/data_service.h"
#include "platform/engine.h"
#include "platform/log.h"

WordListCheck::Result WordListCheck::Of(engine::Engine& engine) {
  WordListCheck& session = engine.SessionData<WordListCheck>();
  if (session.result_) return *session.result_;
  // The package is read once a run, so its answer holds for the session.
  DataService service("ab.db", engine.Files());
  if (!service.IsOpen()) {
    // Placing it said why (the package could not be read, or the data folder refused the copy).
    session.result_ = Result::Unreadable;
  } else if (!service.HoldsWords()) {
    engine::Log::Error("Database ab.db holds no words; no spelled word can be credited");
    session.result_ = Result::NoWords;
  } else {
    session.result_ = Result::Usable;
  }
  return *session.result_;
}

bool WordListCheck::KnownUnusable(engine::Engine& engine) {
  const std::optional<Result>& known = engine.SessionData<WordListCheck>().result_;
  return known && *known != Result::Usable;
}
