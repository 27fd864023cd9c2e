/*
 * Runs the HTTP client against a local server with canned replies and checks what reaches the
 * callbacks. A download is started with a success and a failure callback that fill an Outcome, and
 * the test then polls the client until one has fired or a time guard ends. The fixture's small
 * limits make timeouts and oversized replies quick to provoke. Further tests cover dropping
 * replies whose owner has gone, and the address and picture header checks, which need no server.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "net/LocalHttpServer.hpp"
#include "net/TestPictures.hpp"
#include "platform/net/HttpClient.hpp"

namespace {

// What one download ended with.
struct Outcome {
  // Set by whichever callback fires. If the guard ends the wait it stays false with the optionals
  // empty, so the tests assert on those.
  bool done = false;
  std::optional<std::string> text;
  std::optional<rt::Picture> picture;
  std::optional<std::string> failure;
};

// Polls as the frame loop would until the outcome arrives (or a generous wall-clock guard).
void pollUntil(rt::HttpClient& client, const Outcome& o) {
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!o.done && std::chrono::steady_clock::now() < guard) {
    client.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

Outcome fetchText(rt::HttpClient& client, const std::string& url) {
  Outcome o;
  client.getText(
      url,
      [&](const std::string& body) {
        o.text = body;
        o.done = true;
      },
      [&](const std::string& why) {
        o.failure = why;
        o.done = true;
      });
  pollUntil(client, o);
  return o;
}

std::string smallPng() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* px = static_cast<Uint32*>(s->pixels);
  // Three 4-byte pixels make a row of 12 bytes with no padding, so the 3 x 2 pixels can be filled
  // as one run of six.
  for (int i = 0; i < 6; ++i) px[i] = 0xFFFF0000;  // opaque red
  px[5] = 0x80FFFFFF;                              // half-transparent white
  return test::encodePng(s);
}

// Each test gets its own server and client. The server is declared first, so it is listening
// before the client exists and outlives it on teardown.
struct HttpFixture : ::testing::Test {
  LocalHttpServer server{{
      {"/board.xml", LocalHttpServer::reply(200, "<board><Unit/></board>")},
      {"/hang", LocalHttpServer::HANG},
      {"/big", LocalHttpServer::reply(200, std::string(5000, 'x'))},
      {"/big-unsized", LocalHttpServer::replyUntilClose(std::string(5000, 'x'))},
      {"/to-file", LocalHttpServer::reply(302, "", "Location: file:///etc/hostname\r\n")},
      {"/to-board", LocalHttpServer::reply(302, "", "Location: /board.xml\r\n")},
      {"/pic.png", LocalHttpServer::reply(200, smallPng())},
      {"/huge.png", LocalHttpServer::reply(200, test::hugePngHeader())},
      {"/not-a-picture.png", LocalHttpServer::reply(200, "<html></html>")},
      {"/never-ends.png", LocalHttpServer::reply(200, test::lyingBackgroundPng())},
  }};
  rt::HttpLimits limits() {
    rt::HttpLimits l;
    // Must stay well below the 10 seconds of pollUntil, or the hanging path would end by the guard
    // with no failure to check.
    l.totalTimeoutMs = 400;
    l.connectTimeoutMs = 400;
    // Above the small board replies and below the 5000-byte bodies, so just the latter are too
    // large.
    l.maxBytes = 1000;
    return l;
  }
  rt::HttpClient client{limits()};
};

TEST_F(HttpFixture, TextArrivesOnAPoll) {
  const Outcome o = fetchText(client, server.url("/board.xml"));
  ASSERT_TRUE(o.text) << o.failure.value_or("");
  EXPECT_EQ(*o.text, "<board><Unit/></board>");
  EXPECT_EQ(client.activeCount(), 0u);
  // A redirect within http is followed.
  EXPECT_EQ(fetchText(client, server.url("/to-board")).text.value_or(""), "<board><Unit/></board>");
}

TEST_F(HttpFixture, FailuresSayWhy) {
  struct Case {
    std::string url;
    std::string reason;
  };
  // The size limit must hold both when the length is announced and when the body just runs until
  // the connection closes. Refusal covers a redirect target as well as the address first asked
  // for, and hosts under .invalid are caught despite capitals, a user part, a trailing dot or a
  // port.
  const Case cases[] = {
      {server.url("/missing"), "HTTP 404"},
      {server.url("/hang"), "timeout"},
      {server.url("/big"), "too large"},
      {server.url("/big-unsized"), "too large"},
      {server.url("/to-file"), "refused"},
      {"file:///etc/hostname", "refused"},
      {"ftp://127.0.0.1/x", "refused"},
      {"javascript:alert(1)", "refused"},
      {"http://promotion.frostpop.invalid/pic/board.xml", "refused"},
      {"https://user@Promo.INVALID.:8080/a.png", "refused"},
  };
  for (const Case& c : cases) {
    const Outcome o = fetchText(client, c.url);
    EXPECT_FALSE(o.text) << c.url;
    ASSERT_TRUE(o.failure) << c.url;
    // rfind with position 0 matches at the start alone, so the reason must be a prefix and more
    // detail may follow it.
    EXPECT_EQ(o.failure->rfind(c.reason, 0), 0u) << c.url << ": " << *o.failure;
  }
}

TEST_F(HttpFixture, PictureIsDecodedToPremultipliedArgb) {
  Outcome o;
  client.getPicture(
      server.url("/pic.png"),
      [&](const rt::Picture& p) {
        o.picture = p;
        o.done = true;
      },
      [&](const std::string& why) {
        o.failure = why;
        o.done = true;
      });
  pollUntil(client, o);
  ASSERT_TRUE(o.picture) << o.failure.value_or("");
  EXPECT_EQ(o.picture->width, 3);
  EXPECT_EQ(o.picture->height, 2);
  EXPECT_EQ(o.picture->pixels[0], 0xFFFF0000u);
  // The last pixel was white at alpha 0x80; premultiplying gives 255 * 128 / 255 = 128, so each
  // colour channel becomes 0x80 too.
  EXPECT_EQ(o.picture->pixels[5], 0x80808080u);
}

TEST_F(HttpFixture, OversizedOrBrokenPicturesFail) {
  for (const char* path : {"/huge.png", "/not-a-picture.png", "/never-ends.png"}) {
    Outcome o;
    client.getPicture(
        server.url(path), [&](const rt::Picture&) { o.done = true; },
        [&](const std::string& why) {
          o.failure = why;
          o.done = true;
        });
    pollUntil(client, o);
    ASSERT_TRUE(o.failure) << path;
    EXPECT_EQ(o.failure->rfind("picture refused: ", 0), 0u) << path << ": " << *o.failure;
  }
}

TEST_F(HttpFixture, ReplyAfterTheOwnerHasGoneIsDropped) {
  int calls = 0;
  // Just its lifetime matters: passed as the owner of the request, it stands for a screen that may
  // close before the reply comes.
  auto screen = std::make_shared<int>(0);
  client.getText(
      server.url("/board.xml"), [&](const std::string&) { ++calls; }, [&](const std::string&) { ++calls; },
      screen);
  {
    // The request object goes out of scope while still pending, which must drop its reply just as
    // the lost owner does. Nothing polls the client before both are gone.
    rt::HttpRequest board(client);
    board.getText(server.url("/board.xml"), [&](const std::string&) { ++calls; });
    EXPECT_TRUE(board.pending());
  }
  screen.reset();
  // A request without an owner still gets its reply, so dropping the other two did not stall the
  // client.
  Outcome last = fetchText(client, server.url("/board.xml"));
  EXPECT_TRUE(last.text);
  // The two dropped downloads may still be in flight when the last one ends: wait them out.
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (client.activeCount() > 0 && std::chrono::steady_clock::now() < guard) {
    client.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(client.activeCount(), 0u);
}

TEST(HttpAddress, OnlyWebAddressesPass) {
  EXPECT_TRUE(rt::HttpClient::isWebAddress("http://example.invalid/a"));
  EXPECT_TRUE(rt::HttpClient::isWebAddress("HTTPS://example.invalid/a"));
  for (const char* bad : {"", "http://", "file:///etc/passwd", "ftp://x", "//host/x", "http://a b",
                          "http://x\n/y", "data:text/plain,x"})
    EXPECT_FALSE(rt::HttpClient::isWebAddress(bad)) << bad;
  // What counts is the last label of the host: "invalid" elsewhere in the name, or as the start of
  // a longer label, does not make an address unreachable.
  for (const char* reachable :
       {"http://invalid.example.com/a", "http://example.invalidx/a", "http://127.0.0.1:8080"})
    EXPECT_FALSE(rt::HttpClient::neverResolves(reachable)) << reachable;
}

TEST(PictureSize, ReadsPngAndJpegHeaders) {
  EXPECT_EQ(rt::sniffPictureSize(test::hugePngHeader())->width, 100000);
  // SOI, an APP0 segment, then a baseline frame header of 236 x 474.
  const std::string jpeg("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x11\x08\x00\xEC\x01\xDA\x03", 18);
  const auto size = rt::sniffPictureSize(jpeg + std::string(16, '\0'));
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 474);
  EXPECT_EQ(size->height, 236);
  EXPECT_FALSE(rt::sniffPictureSize("GIF89a......"));
}

}  // namespace
