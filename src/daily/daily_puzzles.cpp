#include "daily/daily_puzzles.h"

#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/files.h"
#include "platform/log.h"

namespace daily {

namespace {
using nlohmann::json;

// The last file indexed, by the hash of its bytes: the menu and every daily level share it.
struct Cache {
  std::mutex mutex;
  std::size_t hash = 0;
  std::size_t size = 0;
  std::shared_ptr<const DailyPuzzles> index;
};
Cache& TheCache() {
  static Cache cache;
  return cache;
}
}  // namespace

std::shared_ptr<const DailyPuzzles> DailyPuzzles::Load(const engine::FileSystem& files) {
  auto bytes = files.ReadAsset(kDailyFile);
  if (!bytes) {
    auto none = std::make_shared<DailyPuzzles>();
    none->fileName_ = kDailyFile;
    none->problem_ = std::string(kDailyFile) + " is missing";
    return none;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  const std::size_t hash = std::hash<std::string_view>{}(text);
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  if (cache.index && cache.hash == hash && cache.size == text.size()) return cache.index;
  cache.index = FromText(text);
  cache.hash = hash;
  cache.size = text.size();
  if (!cache.index->Problem().empty()) engine::Log::Warning("daily: " + cache.index->Problem());
  return cache.index;
}

std::shared_ptr<const DailyPuzzles> DailyPuzzles::FromText(std::string_view text, std::string_view fileName) {
  auto out = std::make_shared<DailyPuzzles>();
  out->fileName_ = std::string(fileName);
  const std::string name(fileName);
  auto skip = [&](const std::string& why) {
    if (out->problem_.empty()) out->problem_ = why;
  };
  json root = json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    out->problem_ = name + " is not a JSON object";
    return out;
  }
  auto levels = root.find("levels");
  if (levels == root.end() || !levels->is_array()) {
    out->problem_ = name + ": levels: missing or not an array";
    return out;
  }
  std::optional<engine::CalendarDate> previous;
  std::set<long long> numbers;
  for (std::size_t i = 0; i < levels->size(); ++i) {
    const json& node = (*levels)[i];
    const std::string at = name + ": level at index " + std::to_string(i);
    auto date = node.is_object() ? node.find("date") : node.end();
    std::optional<engine::CalendarDate> d;
    if (node.is_object() && date != node.end() && date->is_string()) d = engine::CalendarDate::Parse(date->get<std::string>());
    if (!d) {
      skip(at + ": date: missing or not a YYYY-MM-DD date; skipped");
      continue;
    }
    if (previous && *d <= *previous) {
      skip(at + ": date: " + d->ToString() + " is not after " + previous->ToString() + "; skipped");
      continue;
    }
    auto number = node.find("number");
    if (number != node.end() && number->is_number_integer() && !numbers.insert(number->get<long long>()).second) {
      skip(at + ": number: " + std::to_string(number->get<long long>()) + " is used twice; skipped");
      continue;
    }
    previous = d;
    out->levels_[d->Key()] = node.dump();
  }
  if (out->levels_.empty() && out->problem_.empty()) out->problem_ = name + " holds no dated level";
  return out;
}

DailyPuzzles::Found DailyPuzzles::Find(const engine::CalendarDate& date) const {
  Found f;
  auto it = levels_.find(date.Key());
  if (it == levels_.end()) {
    f.problem = problem_.empty() ? fileName_ + " has no level for " + date.ToString() : problem_;
    return f;
  }
  // The level alone, checked as the category files' levels are.
  content::LevelFile one =
      content::ParseLevelFile("{\"category\":\"daily\",\"levels\":[" + it->second + "]}", fileName_);
  if (one.levels.size() != 1) {
    f.problem = one.errors.empty() ? fileName_ + ": the level for " + date.ToString() + " cannot be read"
                                   : one.errors.front();
    return f;
  }
  f.level = std::move(one.levels.front());
  return f;
}

std::optional<engine::CalendarDate> DailyPuzzles::First() const {
  if (levels_.empty()) return std::nullopt;
  return engine::CalendarDate::FromKey(levels_.begin()->first);
}

std::optional<engine::CalendarDate> DailyPuzzles::Last() const {
  if (levels_.empty()) return std::nullopt;
  return engine::CalendarDate::FromKey(levels_.rbegin()->first);
}

}  // namespace daily
