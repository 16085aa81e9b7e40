#pragma once
// The three level categories, in the order used everywhere: beginner, intermediate, advanced.
namespace playscreen {

struct Category {
  const char* name;         // as the autoplay report prints it
  const char* progressKey;  // highest completed level number, in the key-value store
  int levels;               // numbered 1..levels
  const char* finishedLine; // logged when next is pressed after the last level
  const char* resumeKey;    // the answers found in the level being played (see LevelResume)
};

inline constexpr Category kBeginner{"beginner", "beginnerlvls", 45, "Beginner Levels Completed!",
                                    "beginnerfound"};
inline constexpr Category kIntermediate{"intermediate", "interlvls", 32, "Inter Levels Completed!",
                                        "interfound"};
inline constexpr Category kAdvanced{"advanced", "advancelvls", 42, "Advance Levels Completed!",
                                    "advancefound"};
inline constexpr const Category* kCategories[] = {&kBeginner, &kIntermediate, &kAdvanced};

}  // namespace playscreen
