// Pictures drawn on the worker thread: each one taken whole at its size, whether the worker got
// to it first or the taker did; a file that cannot be read says so; leaving with work queued
// neither hangs nor leaks. Without a worker (the browser build) the queue is drawn in slices,
// one picture a call, in the order asked for.

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/sdl/SvgRasterizer.h"

namespace {

const std::string kArt = (std::filesystem::path(ZUZOD_TEST_SOURCE_DIR) / "assets" / "art").string() + "/";

TEST(SvgRasterizer, EveryPictureIsTakenWholeAtItsSizeInAnyOrder) {
  engine::SvgRasterizer rasterizer;
  // Square icons, asked for at square sizes (the loader keeps a picture's proportions).
  const char* files[] = {"icon_play.svg", "icon_home.svg", "icon_gift.svg", "icon_coin.svg", "icon_star_filled.svg"};
  std::vector<engine::SvgRasterizer::Ticket> tickets;
  for (int round = 0; round < 4; ++round)
    for (int i = 0; i < 5; ++i) {
      const int side = 20 + 10 * i + round;
      tickets.push_back(rasterizer.Queue(kArt + files[i], side, side));
    }
  // Backwards: the last ones asked for are still queued and are drawn by the taker.
  for (std::size_t k = tickets.size(); k-- > 0;) {
    std::string error;
    SDL_Surface* surface = rasterizer.Take(tickets[k], error);
    ASSERT_NE(surface, nullptr) << error;
    const int side = 20 + 10 * static_cast<int>(k % 5) + static_cast<int>(k / 5);
    EXPECT_EQ(surface->w, side);
    EXPECT_EQ(surface->h, side);
    EXPECT_TRUE(error.empty());
    SDL_FreeSurface(surface);
    std::string again;
    EXPECT_EQ(rasterizer.Take(tickets[k], again), nullptr) << "a ticket is taken once";
    EXPECT_FALSE(again.empty());
  }
}

TEST(SvgRasterizer, AFileThatCannotBeReadIsAnErrorNamingIt) {
  engine::SvgRasterizer rasterizer;
  const auto ticket = rasterizer.Queue(kArt + "no_such_picture.svg", 16, 16);
  std::string error;
  EXPECT_EQ(rasterizer.Take(ticket, error), nullptr);
  EXPECT_NE(error.find("no_such_picture.svg"), std::string::npos) << error;
}

TEST(SvgRasterizer, LeavingWithWorkQueuedReturns) {
  std::vector<engine::SvgRasterizer::Ticket> kept;
  {
    engine::SvgRasterizer rasterizer;
    // Far more full-screen pictures than the workers could draw before the rasteriser goes.
    for (int i = 0; i < 100; ++i) kept.push_back(rasterizer.Queue(kArt + "backdrop.svg", 1080, 1920));
  }
  // The workers finished the jobs in progress and dropped the rest: the last one queued was never
  // drawn, and the tickets the caller kept are still safe to ask.
  int ready = 0;
  for (const auto& ticket : kept) ready += engine::SvgRasterizer::Ready(ticket);
  EXPECT_LT(ready, 100);
  EXPECT_FALSE(engine::SvgRasterizer::Ready(kept.back()));
}

TEST(SvgRasterizer, WithoutAWorkerEachSliceDrawsTheOldestPictureNotBegun) {
  engine::SvgRasterizer rasterizer(false);
  const auto first = rasterizer.Queue(kArt + "icon_play.svg", 24, 24);
  const auto second = rasterizer.Queue(kArt + "icon_home.svg", 32, 32);
  const auto third = rasterizer.Queue(kArt + "icon_gift.svg", 40, 40);
  EXPECT_FALSE(engine::SvgRasterizer::Ready(first)) << "nothing is drawn before a slice runs";
  EXPECT_TRUE(rasterizer.HasQueued());

  // Taking the second draws it there and then; the slices skip it.
  std::string error;
  SDL_Surface* taken = rasterizer.Take(second, error);
  ASSERT_NE(taken, nullptr) << error;
  EXPECT_EQ(taken->w, 32);
  SDL_FreeSurface(taken);

  ASSERT_TRUE(rasterizer.DrawNext());
  EXPECT_TRUE(engine::SvgRasterizer::Ready(first));
  EXPECT_FALSE(engine::SvgRasterizer::Ready(third));
  ASSERT_TRUE(rasterizer.DrawNext());
  EXPECT_TRUE(engine::SvgRasterizer::Ready(third));
  EXPECT_FALSE(rasterizer.DrawNext()) << "the queue is empty";
  EXPECT_FALSE(rasterizer.HasQueued());

  for (const auto& [ticket, side] : {std::pair{first, 24}, std::pair{third, 40}}) {
    SDL_Surface* surface = rasterizer.Take(ticket, error);
    ASSERT_NE(surface, nullptr) << error;
    EXPECT_EQ(surface->w, side);
    SDL_FreeSurface(surface);
  }
}

TEST(SvgRasterizer, ASliceOfAFileThatCannotBeReadKeepsTheErrorForTheTaker) {
  engine::SvgRasterizer rasterizer(false);
  const auto ticket = rasterizer.Queue(kArt + "no_such_picture.svg", 16, 16);
  ASSERT_TRUE(rasterizer.DrawNext());
  std::string error;
  EXPECT_EQ(rasterizer.Take(ticket, error), nullptr);
  EXPECT_NE(error.find("no_such_picture.svg"), std::string::npos) << error;
}

}  // namespace
