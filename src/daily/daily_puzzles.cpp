#include "daily/daily_puzzles.h"

#include <cctype>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "platform/aside.h"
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
  std::optional<std::string> stamp;  // the file's stamp when it was read, where it has one
  std::shared_ptr<const DailyPuzzles> index;
  // An index being made beside the frames, of the bytes with that hash and size (and stamp).
  std::shared_future<std::shared_ptr<const DailyPuzzles>> pending;
  std::size_t pendingHash = 0;
  std::size_t pendingSize = 0;
  std::optional<std::string> pendingStamp;
};
Cache& TheCache() {
  static Cache cache;
  return cache;
}

// The index the cache now serves, for the bytes with that hash, size and stamp; its problem, if
// any, is said once, as it is taken. The cache's mutex is held.
std::shared_ptr<const DailyPuzzles> Adopt(Cache& cache, std::shared_ptr<const DailyPuzzles> index, std::size_t hash,
                                          std::size_t size, const std::optional<std::string>& stamp) {
  cache.index = std::move(index);
  cache.pending = {};
  cache.hash = hash;
  cache.size = size;
  cache.stamp = stamp;
  if (!cache.index->Problem().empty()) engine::Log::Warning("daily: " + cache.index->Problem());
  return cache.index;
}

// Where a JSON value lies in the text: [begin, end).
struct Span {
  std::size_t begin = 0, end = 0;
};

// Walks JSON text without building it: checks that it is well formed (strings, numbers, literals,
// nesting) and finds the members of an object and the elements of an array. Strings' escapes are
// checked but not decoded; String() decodes the few values the index reads.
class JsonSkim {
 public:
  explicit JsonSkim(std::string_view text) : text_(text) {}

  // Calls `member(key, valueBegin)` for each member of the object at `at` (whitespace skipped); it
  // returns where that value ends (ValueEnd() for a value it does not look into), so every byte is
  // walked once. False when there is no well-formed object there; End() is then where it ended.
  template <class Member>
  bool ForEachMember(std::size_t at, Member member) {
    std::size_t p = SkipSpace(at);
    if (p >= text_.size() || text_[p] != '{') return false;
    p = SkipSpace(p + 1);
    if (p < text_.size() && text_[p] == '}') return Done(p + 1);
    for (;;) {
      const std::size_t keyEnd = SkipString(p);
      if (keyEnd == kBad) return false;
      const std::string_view key = text_.substr(p + 1, keyEnd - p - 2);
      p = SkipSpace(keyEnd);
      if (p >= text_.size() || text_[p] != ':') return false;
      const std::size_t valueAt = SkipSpace(p + 1);
      const std::size_t valueEnd = member(key, valueAt);
      if (valueEnd == kBad) return false;
      p = SkipSpace(valueEnd);
      if (p < text_.size() && text_[p] == ',') {
        p = SkipSpace(p + 1);
        continue;
      }
      if (p < text_.size() && text_[p] == '}') return Done(p + 1);
      return false;
    }
  }
  // Calls `element(begin)` for each element of the array at `at`; it returns where that element
  // ends. Returns where the array ends, or kBad when it is not well formed.
  template <class Element>
  std::size_t ForEachElement(std::size_t at, Element element) {
    std::size_t p = SkipSpace(SkipSpace(at) + 1);
    if (p < text_.size() && text_[p] == ']') return p + 1;
    while (p < text_.size()) {
      const std::size_t end = element(p);
      if (end == kBad) return kBad;
      p = SkipSpace(end);
      if (p < text_.size() && text_[p] == ']') return p + 1;
      if (p >= text_.size() || text_[p] != ',') return kBad;
      p = SkipSpace(p + 1);
    }
    return kBad;
  }
  std::size_t End() const { return end_; }
  // The end of the value starting at `at`, or kBad.
  std::size_t ValueEnd(std::size_t at) const { return SkipValue(at); }
  static constexpr std::size_t kBad = std::string_view::npos;
  // Whether only whitespace follows `at`.
  bool AtEndAfter(std::size_t at) const { return SkipSpace(at) == text_.size(); }
  // A string value without escapes as it stands, one with escapes decoded by the full parser.
  std::optional<std::string> String(Span v) const {
    if (text_[v.begin] != '"') return std::nullopt;
    const std::string_view inner = text_.substr(v.begin + 1, v.end - v.begin - 2);
    if (inner.find('\\') == std::string_view::npos) return std::string(inner);
    const json decoded = json::parse(text_.substr(v.begin, v.end - v.begin), nullptr, false);
    if (!decoded.is_string()) return std::nullopt;
    return decoded.get<std::string>();
  }
  // A whole number written without fraction or exponent, as the full parser reads one.
  std::optional<long long> Integer(Span v) const {
    const json n = json::parse(text_.substr(v.begin, v.end - v.begin), nullptr, false);
    if (!n.is_number_integer()) return std::nullopt;
    return n.get<long long>();
  }

 private:

  bool Done(std::size_t end) {
    end_ = end;
    return true;
  }
  static bool Digit(char c) { return c >= '0' && c <= '9'; }
  std::size_t SkipSpace(std::size_t p) const {
    while (p < text_.size() && (text_[p] == ' ' || text_[p] == '\n' || text_[p] == '\r' || text_[p] == '\t')) ++p;
    return p;
  }
  // The end of the string starting at `p`, or kBad.
  std::size_t SkipString(std::size_t p) const {
    if (p >= text_.size() || text_[p] != '"') return kBad;
    for (++p; p < text_.size(); ++p) {
      const unsigned char c = static_cast<unsigned char>(text_[p]);
      if (c == '"') return p + 1;
      if (c < 0x20) return kBad;
      if (c != '\\') continue;
      if (++p >= text_.size()) return kBad;
      if (text_[p] == 'u') {
        for (int k = 0; k < 4; ++k)
          if (++p >= text_.size() || !std::isxdigit(static_cast<unsigned char>(text_[p]))) return kBad;
      } else if (std::string_view("\"\\/bfnrt").find(text_[p]) == std::string_view::npos) {
        return kBad;
      }
    }
    return kBad;
  }
  std::size_t SkipDigits(std::size_t p) const {
    while (p < text_.size() && Digit(text_[p])) ++p;
    return p;
  }
  std::size_t SkipNumber(std::size_t p) const {
    if (p < text_.size() && text_[p] == '-') ++p;
    if (p >= text_.size() || !Digit(text_[p])) return kBad;
    p = text_[p] == '0' ? p + 1 : SkipDigits(p);
    if (p < text_.size() && text_[p] == '.') {
      const std::size_t q = SkipDigits(p + 1);
      if (q == p + 1) return kBad;
      p = q;
    }
    if (p < text_.size() && (text_[p] == 'e' || text_[p] == 'E')) {
      ++p;
      if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) ++p;
      const std::size_t q = SkipDigits(p);
      if (q == p) return kBad;
      p = q;
    }
    return p;
  }
  // The end of the value starting at `p`, or kBad. Nesting is followed with a stack of its own,
  // so a deeply nested file cannot exhaust the call stack.
  std::size_t SkipValue(std::size_t p) const {
    std::vector<char> open;  // the closing bracket each open container wants
    for (;;) {
      if (p >= text_.size()) return kBad;
      const char c = text_[p];
      if (c == '{' || c == '[') {
        open.push_back(c == '{' ? '}' : ']');
        p = SkipSpace(p + 1);
        if (p < text_.size() && text_[p] == open.back()) {
          open.pop_back();
          ++p;
        } else {
          if (c == '{' && (p = MemberValueStart(p)) == kBad) return kBad;
          continue;
        }
      } else if (c == '"') {
        p = SkipString(p);
      } else if (c == '-' || Digit(c)) {
        p = SkipNumber(p);
      } else {
        p = SkipLiteral(p);
      }
      if (p == kBad) return kBad;
      // After a value: the container's next entry, its end, or the end of the whole value.
      for (;;) {
        if (open.empty()) return p;
        p = SkipSpace(p);
        if (p >= text_.size()) return kBad;
        if (text_[p] == ',') {
          p = SkipSpace(p + 1);
          if (open.back() == '}' && (p = MemberValueStart(p)) == kBad) return kBad;
          break;
        }
        if (text_[p] != open.back()) return kBad;
        open.pop_back();
        ++p;
      }
    }
  }
  // Past a member's key and colon, at its value.
  std::size_t MemberValueStart(std::size_t p) const {
    p = SkipString(p);
    if (p == kBad) return kBad;
    p = SkipSpace(p);
    if (p >= text_.size() || text_[p] != ':') return kBad;
    return SkipSpace(p + 1);
  }
  std::size_t SkipLiteral(std::size_t p) const {
    for (std::string_view word : {"true", "false", "null"})
      if (text_.substr(p, word.size()) == word) return p + word.size();
    return kBad;
  }

  std::string_view text_;
  std::size_t end_ = 0;
};
}  // namespace

std::shared_ptr<const DailyPuzzles> DailyPuzzles::Load(const engine::FileSystem& files) {
  Cache& cache = TheCache();
  // A file whose stamp is unchanged is not read again (540 KB, at every visit of the menu).
  const auto stamp = files.AssetStamp(kDailyFile);
  if (stamp) {
    std::lock_guard lock(cache.mutex);
    if (cache.index && cache.stamp == stamp) return cache.index;
    if (cache.pending.valid() && cache.pendingStamp == stamp)
      return Adopt(cache, cache.pending.get(), cache.pendingHash, cache.pendingSize, stamp);
  }
  auto bytes = files.ReadAsset(kDailyFile);
  if (!bytes) {
    auto none = std::make_shared<DailyPuzzles>();
    none->fileName_ = kDailyFile;
    none->problem_ = std::string(kDailyFile) + " is missing";
    return none;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  const std::size_t hash = std::hash<std::string_view>{}(text);
  std::lock_guard lock(cache.mutex);
  if (cache.index && cache.hash == hash && cache.size == text.size()) {
    cache.stamp = stamp;
    return cache.index;
  }
  const bool prefetched = cache.pending.valid() && cache.pendingHash == hash && cache.pendingSize == text.size();
  return Adopt(cache, prefetched ? cache.pending.get() : FromText(text), hash, text.size(), stamp);
}

void DailyPuzzles::Prefetch(const engine::FileSystem& files) {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  if (cache.pending.valid()) return;
  const auto stamp = files.AssetStamp(kDailyFile);
  if (stamp && cache.index && cache.stamp == stamp) return;
  auto bytes = files.ReadAsset(kDailyFile);
  if (!bytes) return;  // Load() says so
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  const std::size_t hash = std::hash<std::string_view>{}(text);
  if (cache.index && cache.hash == hash && cache.size == text.size()) return;
  cache.pendingHash = hash;
  cache.pendingSize = text.size();
  cache.pendingStamp = stamp;
  // The worker owns the bytes it reads; the index it makes owns its levels' text.
  cache.pending = engine::StartAside([b = std::move(*bytes)] {
    return FromText(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
  });
}

std::shared_ptr<const DailyPuzzles> DailyPuzzles::FromText(std::string_view text, std::string_view fileName) {
  auto out = std::make_shared<DailyPuzzles>();
  out->fileName_ = std::string(fileName);
  const std::string name(fileName);
  auto skip = [&](const std::string& why) {
    if (out->problem_.empty()) out->problem_ = why;
  };
  // The file runs to years of levels and the menu needs one of them: its structure is walked
  // without building it, and a level is parsed only when its date is asked for.
  JsonSkim skim(text);
  bool levelsArray = false, levelsSeen = false;
  std::optional<engine::CalendarDate> previous;
  std::set<long long> numbers;
  std::size_t i = 0;
  auto level = [&](std::size_t begin) {
    std::optional<std::string> date;
    std::optional<long long> number;
    std::size_t end = JsonSkim::kBad;
    if (text[begin] == '{' && skim.ForEachMember(begin, [&](std::string_view key, std::size_t v) {
          const std::size_t e = skim.ValueEnd(v);
          if (e != JsonSkim::kBad && key == "date") date = skim.String({v, e});
          if (e != JsonSkim::kBad && key == "number") number = skim.Integer({v, e});
          return e;
        }))
      end = skim.End();
    else
      end = skim.ValueEnd(begin);
    if (end == JsonSkim::kBad) return end;
    auto at = [&] { return name + ": level at index " + std::to_string(i); };
    ++i;
    std::optional<engine::CalendarDate> d;
    if (date) d = engine::CalendarDate::Parse(*date);
    if (!d) {
      skip(at() + ": date: missing or not a YYYY-MM-DD date; skipped");
      return end;
    }
    if (previous && *d <= *previous) {
      skip(at() + ": date: " + d->ToString() + " is not after " + previous->ToString() + "; skipped");
      return end;
    }
    if (number && !numbers.insert(*number).second) {
      skip(at() + ": number: " + std::to_string(*number) + " is used twice; skipped");
      return end;
    }
    previous = d;
    out->levels_[d->Key()] = std::string(text.substr(begin, end - begin));
    return end;
  };
  const bool object = skim.ForEachMember(0, [&](std::string_view key, std::size_t v) {
    if (key != "levels") return skim.ValueEnd(v);
    // A later "levels" member replaces an earlier one, as the full parser reads them.
    levelsSeen = true;
    levelsArray = text[v] == '[';
    out->levels_.clear();
    out->problem_.clear();
    previous.reset();
    numbers.clear();
    i = 0;
    return levelsArray ? skim.ForEachElement(v, level) : skim.ValueEnd(v);
  });
  if (!object || !skim.AtEndAfter(skim.End())) {
    out->levels_.clear();
    out->problem_ = name + " is not a JSON object";
    return out;
  }
  if (!levelsSeen || !levelsArray) {
    out->levels_.clear();
    out->problem_ = name + ": levels: missing or not an array";
    return out;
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
