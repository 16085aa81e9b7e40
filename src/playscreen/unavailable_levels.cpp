/*
 * Keeps the refused level numbers of each category, sorted and without duplicates. Refuse
 * maintains that order, which the binary search in Refused relies on.
 */
#include "playscreen/unavailable_levels.h"

#include <algorithm>

#include "platform/engine.h"
#include "playscreen/categories.h"

namespace playscreen {

UnavailableLevels& UnavailableLevels::Of(engine::Engine& engine) { return engine.SessionData<UnavailableLevels>(); }

void UnavailableLevels::Refuse(const Category& category, int number) {
  // A category index beyond the array is ignored here, and In answers it with an empty list.
  if (category.index >= refused_.size()) return;
  std::vector<int>& numbers = refused_[category.index];
  // With 3 and 8 stored, 5 goes in before the 8, and a second 8 changes nothing.
  const auto at = std::lower_bound(numbers.begin(), numbers.end(), number);
  if (at == numbers.end() || *at != number) numbers.insert(at, number);
}

bool UnavailableLevels::Refused(const Category& category, int number) const {
  const std::vector<int>& numbers = In(category);
  return std::binary_search(numbers.begin(), numbers.end(), number);
}

const std::vector<int>& UnavailableLevels::In(const Category& category) const {
  // Static, so the returned reference outlives the call.
  static const std::vector<int> kNone;
  return category.index < refused_.size() ? refused_[category.index] : kNone;
}

std::string UnavailableLevels::Note(const std::vector<int>& numbers) {
  const auto n = numbers.size();
  if (n == 0) return {};
  if (n == 1) return "Level " + std::to_string(numbers[0]) + " could not be read";
  // More than three numbers would not fit the note's two lines.
  if (n > 3) return std::to_string(n) + " levels could not be read";
  std::string list = "Levels " + std::to_string(numbers[0]);
  // For 2, 5 and 9 this adds ", 5", giving "Levels 2, 5 and 9 could not be read"; for two numbers
  // it adds nothing.
  for (size_t k = 1; k + 1 < n; ++k) list += ", " + std::to_string(numbers[k]);
  return list + " and " + std::to_string(numbers[n - 1]) + " could not be read";
}

}  // namespace playscreen
