#pragma once
// The level files of tools/levelcheck/fixtures, read for the level rules' tests.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "scenes/level_file.h"

namespace levelfixtures {

inline const std::string kFolder = QUILLORY_LEVEL_FIXTURES;

inline content::LevelFile Fixture(const std::string& name) {
  std::ifstream in(kFolder + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::stringstream text;
  text << in.rdbuf();
  return content::ParseLevelFile(text.str(), name);
}

}  // namespace levelfixtures
