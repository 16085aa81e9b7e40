#include "playscreen/level_resume.h"

#include <set>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "playscreen/levels_handler.h"

namespace {

// The filled look of a box, as a spelled answer leaves it.
const engine::Color kFilledTint{255.0f, 255.0f, 255.0f, 255.0f};

// Fills a slot's boxes with its answer, without a sound.
void FillSilently(const CharObject::Slot& slot, const engine::SpritePtr& filled) {
  const std::string& answer = *slot.answer;
  for (size_t k = 0; k < answer.size() && k < slot.boxes->size(); ++k) {
    engine::GameObject* box = (*slot.boxes)[k].Get();
    if (box == nullptr) {
      engine::Log::Warning("level resume: box " + std::to_string(k) + " of " + answer + " is gone; skipped");
      continue;
    }
    engine::GameObject* labelObject = box->ChildCount() > 0 ? box->Child(0) : nullptr;
    if (auto* label = labelObject != nullptr ? labelObject->GetComponent<engine::Text>() : nullptr)
      label->text = std::string(1, answer[k]);
    if (auto* image = box->GetComponent<engine::Image>()) {
      image->sprite = filled;
      image->color = kFilledTint;
    }
  }
}

}  // namespace

std::string LevelResume::Name() const {
  return std::string(category != nullptr ? category->name : "?") + " level " + std::to_string(level);
}

void LevelResume::Start() {
  found_ = 0;
  if (category == nullptr || level < 1 || level > kMaxLevel) {
    engine::Log::Warning("level resume: " + Name() + " is not a level that can be saved");
    return;
  }
  engine::KeyValueStore& store = Store();
  if (!store.HasKey(category->resumeKey)) return;
  CharObject* word = Owner().GetComponent<CharObject>();
  if (word == nullptr) {
    engine::Log::Warning("level resume: " + Name() + " has no word play to put its answers back into");
    return;
  }
  const int entry = store.GetInt(category->resumeKey);
  if (const std::string why = Misfit(*word, entry); !why.empty()) {
    engine::Log::Warning("level resume: the saved answers (" + std::to_string(entry) + ") do not fit " + Name() +
                         ": " + why + "; ignored");
    return;
  }
  const int slots = SlotsOf(entry);
  auto all = word->Slots();
  int count = 0;
  for (int k = 0; k < kSlots; ++k) {
    if ((slots & (1 << k)) == 0) continue;
    FillSilently(all[static_cast<size_t>(k)], word->emptybtn);
    ++count;
  }
  found_ = slots;
  engine::Log::Info("level resume: " + std::to_string(count) + " found answers of " + Name() + " put back");
}

std::string LevelResume::Misfit(CharObject& word, int entry) const {
  if (entry <= 0) return "not a saved level";
  if (LevelOf(entry) != level) return "saved for level " + std::to_string(LevelOf(entry));
  const int slots = SlotsOf(entry);
  auto all = word.Slots();
  std::set<engine::GameObject*> saved, every;
  for (int k = 0; k < kSlots; ++k) {
    const CharObject::Slot& slot = all[static_cast<size_t>(k)];
    const bool used = !slot.answer->empty();
    const bool found = (slots & (1 << k)) != 0;
    if (found && !used) return "slot " + std::to_string(k + 1) + " has no answer in this level";
    for (const engine::ObjectRef& box : *slot.boxes) {
      if (!used) continue;
      every.insert(box.Get());
      if (found) saved.insert(box.Get());
    }
  }
  // Every box filled is a finished level: its completion has already been counted.
  if (slots != 0 && saved == every) return "it fills every box, so the level was finished";
  return {};
}

void LevelResume::Found(CharObject& word, const CharObject::Slot& slot) {
  LevelResume* resume = word.Owner().GetComponent<LevelResume>();
  if (resume == nullptr) return;  // a level with nothing to save into (tests, tools)
  auto all = word.Slots();
  for (int k = 0; k < kSlots; ++k) {
    if (all[static_cast<size_t>(k)].answer == slot.answer) {
      resume->Record(k);
      return;
    }
  }
  engine::Log::Warning("level resume: " + *slot.answer + " is not a slot of " + resume->Name() + "; not saved");
}

void LevelResume::Record(int slotIndex) {
  if (category == nullptr || level < 1 || level > kMaxLevel) return;
  found_ |= 1 << slotIndex;
  Store().SetInt(category->resumeKey, Encode(level, found_));
}

void LevelResume::ForgetFound() {
  found_ = 0;
  if (category != nullptr) Forget(Store(), *category);
}

void LevelResume::Forget(engine::KeyValueStore& store, const playscreen::Category& category) {
  if (store.HasKey(category.resumeKey)) store.DeleteKey(category.resumeKey);
}

void LevelResume::ForgetSelected(engine::KeyValueStore& store) {
  const LevelsHandler::Selection sel = LevelsHandler::instance ? *LevelsHandler::instance : LevelsHandler::Selection{};
  for (const playscreen::Category* c : playscreen::kCategories)
    if (sel.*c->selected) Forget(store, *c);
}

void LevelResume::Choose(engine::KeyValueStore& store, const playscreen::Category& category, int level) {
  if (store.HasKey(category.resumeKey) && LevelOf(store.GetInt(category.resumeKey)) != level)
    store.DeleteKey(category.resumeKey);
}
