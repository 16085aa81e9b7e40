#include <gtest/gtest.h>

#include "platform/aside.h"

namespace {

// Work that waits for its result runs once: at the loop's rest when nothing asked first, or when
// asked, and then not again at the rest.
TEST(WorkSetAside, RunsOnceAtTheRestOrWhenAskedForWhicheverIsFirst) {
  engine::RunWorkSetAside();  // whatever an earlier test left
  int runs = 0;
  auto atRest = engine::StartAsideLater([&runs] { return ++runs; });
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(engine::RunWorkSetAside());
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(atRest.get(), 1);
  EXPECT_FALSE(engine::RunWorkSetAside());

  auto asked = engine::StartAsideLater([&runs] { return ++runs; });
  EXPECT_EQ(asked.get(), 2);
  EXPECT_TRUE(engine::RunWorkSetAside());  // its turn comes, and finds it done
  EXPECT_EQ(runs, 2);
}

}  // namespace
