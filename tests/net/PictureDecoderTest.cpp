// The worker that decodes pictures off the frame loop: results are taken without waiting for a
// decoding, a cancelled job never comes back, and the worker is joined when the decoder goes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "net/TestPictures.hpp"
#include "platform/net/PictureDecoder.hpp"

namespace {

constexpr rt::PictureCap CAP{64, 64};

// A decoding that holds on until the test lets it go, then decodes as the game does.
struct HeldDecoding {
  std::promise<void> go;
  std::shared_future<void> released{go.get_future().share()};
  std::atomic<int> started{0}, ended{0};
  rt::PictureDecoder::Decode decode() {
    return [this](std::string_view bytes, rt::PictureCap cap, std::string* why) {
      ++started;
      released.wait();
      auto pic = rt::decodePicture(bytes, cap, why);
      ++ended;
      return pic;
    };
  }
};

// Takes results until one arrives or the guard ends.
std::vector<rt::PictureDecoder::Finished> takeSoon(rt::PictureDecoder& decoder) {
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    auto done = decoder.takeFinished();
    if (!done.empty() || std::chrono::steady_clock::now() > guard) return done;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void waitUntil(const std::atomic<int>& count, int value) {
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (count < value && std::chrono::steady_clock::now() < guard)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

const std::string GIF = test::gif(3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, {0, 1, 2, 3, 2, 1});

TEST(PictureDecoder, ResultsAreTakenWithoutWaitingForADecoding) {
  HeldDecoding held;
  rt::PictureDecoder decoder(held.decode());
  decoder.submit(1, GIF, CAP);
  decoder.submit(2, "not a picture", CAP);
  waitUntil(held.started, 1);
  EXPECT_TRUE(decoder.takeFinished().empty()) << "the frame goes on while the worker decodes";
  held.go.set_value();
  std::vector<rt::PictureDecoder::Finished> done;
  while (done.size() < 2) {
    auto more = takeSoon(decoder);
    if (more.empty()) break;
    for (auto& f : more) done.push_back(std::move(f));
  }
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[0].id, 1u);
  ASSERT_TRUE(done[0].picture);
  EXPECT_EQ(done[0].picture->width, 3);
  EXPECT_EQ(done[1].id, 2u);
  EXPECT_FALSE(done[1].picture);
  EXPECT_EQ(done[1].why, "not a PNG, JPEG or GIF");
  EXPECT_EQ(decoder.busyCount(), 0u);
}

TEST(PictureDecoder, CancelledJobsNeverComeBack) {
  HeldDecoding held;
  rt::PictureDecoder decoder(held.decode());
  decoder.submit(1, GIF, CAP);  // being decoded when cancelled
  decoder.submit(2, GIF, CAP);  // still queued when cancelled
  decoder.submit(3, GIF, CAP);
  waitUntil(held.started, 1);
  decoder.cancel(1);
  decoder.cancel(2);
  held.go.set_value();
  const auto done = takeSoon(decoder);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].id, 3u);
  EXPECT_EQ(held.started, 2) << "the queued job was never decoded";
}

TEST(PictureDecoder, GoingAwayJoinsTheWorkerAfterItsDecoding) {
  HeldDecoding held;
  std::thread release;
  {
    rt::PictureDecoder decoder(held.decode());
    decoder.submit(1, GIF, CAP);
    decoder.submit(2, GIF, CAP);
    waitUntil(held.started, 1);
    release = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      held.go.set_value();
    });
  }
  release.join();
  EXPECT_EQ(held.ended, 1)
      << "the decoding under way ended before the decoder went; the queued one never ran";
  EXPECT_EQ(held.started, 1);
}

}  // namespace
