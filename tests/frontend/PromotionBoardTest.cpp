// The promotion board against small HTTP servers on 127.0.0.1: a good board, a board without
// "Unit", an empty appId, a broken picture, a picture on another host, a slow server and a huge
// document. Whatever the server sends, the board stays empty or shows the picture, and the
// frames go on.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <sstream>
#include <thread>

#include "Art.hpp"
#include "Screens.hpp"
#include "frontend/LoadingScreen.hpp"
#include "net/LocalHttpServer.hpp"
#include "net/TestPictures.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MouseEvent.hpp"

namespace {

// One flat colour compresses very well, which keeps even the largest pictures of these tests
// within the client's limit on bytes.
std::string png(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, 0xFF3366CC);
  return test::encodePng(s);
}

// The second Unit has a different image and no appId, so a reader that took the last Unit would
// fail the tests. Both texts go in unescaped: a caller that wants an ampersand has to pass
// "&amp;".
std::string board(const std::string& image, const std::string& appId) {
  return "<ScrollBoard><Unit><image>" + image + "</image><appId>" + appId +
         "</appId></Unit><Unit><image>ignored</image></Unit></ScrollBoard>";
}

// Each test opens a LoadingScreen on a local server and drives it by hand: frames() polls the
// fixture's own client and advances the stage, so downloads and display move on only while a test
// asks for it. Store pages are recorded in urls instead of being opened.
class Board : public ScreenTest {
 protected:
  // A board on a server that answers the board's path with `document`, and serves a picture
  // of 30 x 20 at /ok.png and a page that is no picture at /broken.png.
  std::shared_ptr<LoadingScreen> open(LocalHttpServer& server, const std::string& system = "Linux 6.1.0") {
    PromotionBoard b;
    b.server = server.url("");
    b.storeUrl = "https://store.example.invalid/apps/frostpop";
    b.storeReviewPrefix = "https://store.example.invalid/reviews/";
    b.storeAppPrefix = "https://store.example.invalid/apps/";
    b.systemName = system;
    b.http = &http;
    b.urls = urls;
    auto screen = std::make_shared<LoadingScreen>(art().timeline("LoadingScreen"), b);
    stage->addChild(screen);
    return screen;
  }
  // Frames run, downloads advance, until `done` holds or the wall-clock guard ends; each frame
  // returns at once, whatever the server does.
  template <typename F>
  void frames(F done, double seconds = 5) {
    // The guard ends the loop without failing the test, so a caller that waits for something has
    // to check afterwards that it happened.
    const auto guard = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    while (!done() && std::chrono::steady_clock::now() < guard) {
      const auto start = std::chrono::steady_clock::now();
      http.poll();
      // 0.02 seconds at the default 20 ms makes exactly one frame.
      run(0.02);
      // The limit is below the client's total timeout of 800 ms, so a frame that waited for a
      // hanging server until that timeout would be caught.
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500)) << "a frame waited";
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // Waits for the client to have nothing left to do, then runs another 0.1 seconds of frames so
  // that effects of the last download can show. It suits cases where no picture is expected and
  // there is nothing else to wait for.
  void settle() {
    frames([&] { return http.activeCount() == 0; });
    frames([] { return false; }, 0.1);
  }
  // The event goes straight to ad_mc and not through the stage, so it reaches the given screen
  // even when screens of earlier cases are still on the stage.
  void clickBoard(LoadingScreen& screen) {
    rt::MouseEvent e(rt::MouseEvent::CLICK, true, 0, 0);
    screen.getChildByName("ad_mc")->dispatchEvent(e);
  }
  std::string boardPath() const { return PromotionBoard::BOARD_PATH; }

  // The short timeout keeps the test of the hanging server quick. The byte limit lies between the
  // 4096 x 4096 PNG, which must arrive to be refused for its size in pixels, and the document of
  // 200 KB, which must not arrive whole.
  rt::HttpLimits limits() {
    rt::HttpLimits l;
    l.totalTimeoutMs = 800;
    l.maxBytes = 128 * 1024;  // a real PNG of 4096 x 4096 is 76 KB
    return l;
  }
  rt::HttpClient http{limits()};
};

// A server with a picture of 30 x 20 at /ok.png, a page that is no picture at /broken.png,
// hostile pictures, and the board's document as given (with ORIGIN standing for the server's own address).
class BoardServer : public LocalHttpServer {
 public:
  // The server's own address is known only once the base class is constructed. That is why the
  // picture replies go to the base, while the board's document is filled in and set in the body.
  explicit BoardServer(const std::string& document)
      : LocalHttpServer({{"/ok.png", reply(200, png(30, 20))},
                         {"/broken.png", reply(200, "<html>no</html>")},
                         {"/huge.png", reply(200, test::hugePngHeader())},
                         {"/never-ends.png", reply(200, test::lyingBackgroundPng())},
                         {"/ok.bmp", reply(200, test::bmp(30, 20, 0x3366CC))},
                         {"/undefined-code.gif", reply(200, test::gifWithAnUndefinedCode())}}) {
    std::string d = document;
    // Each round searches from the start again; the loop ends because the address put in does not
    // itself contain ORIGIN.
    for (auto at = d.find("ORIGIN"); at != std::string::npos; at = d.find("ORIGIN"))
      d.replace(at, 6, url(""));
    // HANG is a reply of its own and has to be passed on bare; wrapped in reply(200, ...) it would
    // be sent as an ordinary document.
    setReply(PromotionBoard::BOARD_PATH, d == HANG ? HANG : reply(200, d));
  }
};

TEST_F(Board, GoodBoardShowsThePictureAndOpensTheGamesStorePageOnAndroid) {
  BoardServer server(board("ORIGIN/ok.png", "com.example.game"));
  auto screen = open(server);
  frames([&] { return screen->pic() != nullptr; });
  ASSERT_TRUE(screen->pic());
  auto ad = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(screen->getChildByName("ad_mc"));
  EXPECT_EQ(ad->getChildAt(ad->numChildren() - 1), screen->pic()) << "on top of the board";
  // The 30 x 20 picture is stretched to the board's size without keeping its proportions: 3 : 2
  // becomes about 2 : 1.
  EXPECT_NEAR(screen->pic()->width(), 474, 1e-9);
  EXPECT_NEAR(screen->pic()->height(), 236, 1e-9);
  EXPECT_EQ(screen->appId(), "com.example.game");
  clickBoard(*screen);
  // With the default Linux system name the click opens storeUrl as it stands; the appId from the
  // board is read but plays no part in the address.
  EXPECT_EQ(urls->opened, std::vector<std::string>{"https://store.example.invalid/apps/frostpop"});
}

TEST_F(Board, StorePageOnIosFollowsTheVersionAndEncodesTheAppId) {
  struct Case {
    const char* system;
    int version;
    const char* opened;
  };
  // Versions 1 and 6 lead to the review address and 7 to the app address. The app address is also
  // used when the version is 0, as for a name without a number or for Windows.
  const std::vector<Case> cases = {
      {"iPhone OS 6.1", 6, "https://store.example.invalid/reviews/id%2042%3Fx%3D1%26y"},
      {"iPhone OS 1.0", 1, "https://store.example.invalid/reviews/id%2042%3Fx%3D1%26y"},
      {"iPhone OS 7.0", 7, "https://store.example.invalid/apps/id%2042%3Fx%3D1%26y"},
      {"iPhone OS 10.3", 1, "https://store.example.invalid/reviews/id%2042%3Fx%3D1%26y"},
      {"iPhone OS x", 0, "https://store.example.invalid/apps/id%2042%3Fx%3D1%26y"},
      {"Windows 10", 0, "https://store.example.invalid/apps/id%2042%3Fx%3D1%26y"},
  };
  // The XML reader turns "&amp;" into "&" before the id is encoded, so "id 42?x=1&y" becomes
  // "id%2042%3Fx%3D1%26y".
  BoardServer server(board("ORIGIN/ok.png", "id 42?x=1&amp;y"));
  for (const auto& c : cases) {
    urls->opened.clear();
    auto screen = open(server, c.system);
    EXPECT_EQ(screen->iosVersion(), c.version) << c.system;
    // A click needs only the board's document, so the test does not wait for the picture.
    frames([&] { return screen->boardRead(); });
    clickBoard(*screen);
    EXPECT_EQ(urls->opened, std::vector<std::string>{c.opened}) << c.system;
  }
}

TEST_F(Board, BoardsThatLeaveItEmpty) {
  struct Case {
    const char* what;
    std::string document;
    bool read;  // a click on the board is answered
    bool picture;
  };
  // The click and the picture depend on different parts of the document. Without an appId the
  // picture still shows but a click does nothing; with an appId the click works even though the
  // picture is refused or missing.
  const std::vector<Case> cases = {
      {"no Unit", "<ScrollBoard><Other/></ScrollBoard>", false, false},
      {"not XML", "<ScrollBoard><Unit><image>", false, false},
      {"empty appId", board("ORIGIN/ok.png", ""), false, true},
      {"no appId", "<b><Unit><image>ORIGIN/ok.png</image></Unit></b>", false, true},
      {"broken picture", board("ORIGIN/broken.png", "com.example.game"), true, false},
      {"missing picture", board("ORIGIN/none.png", "com.example.game"), true, false},
      {"picture too large", board("ORIGIN/huge.png", "com.example.game"), true, false},
      {"picture whose decoding never ends", board("ORIGIN/never-ends.png", "com.example.game"), true, false},
      {"GIF whose codes run ahead of their table", board("ORIGIN/undefined-code.gif", "com.example.game"),
       true, false},
      {"picture by file", board("file:///etc/passwd", "com.example.game"), true, false},
      {"picture by ftp", board("ftp://127.0.0.1/ok.png", "com.example.game"), true, false},
      {"picture as data", board("data:image/png;base64,iVBORw0KGgo=", "com.example.game"), true, false},
      {"picture by a relative address", board("/ok.png", "com.example.game"), true, false},
      {"picture by a scheme-relative address", board("//127.0.0.1/ok.png", "com.example.game"), true, false},
      {"huge document", "<b>" + std::string(200 * 1024, ' ') + "</b>", false, false},
  };
  for (const auto& c : cases) {
    urls->opened.clear();
    BoardServer server(c.document);
    auto screen = open(server);
    // Most rows expect no picture, so the test waits for the client to fall idle before it looks.
    settle();
    EXPECT_EQ(screen->pic() != nullptr, c.picture) << c.what;
    clickBoard(*screen);
    EXPECT_EQ(urls->opened.size(), c.read ? 1u : 0u) << c.what;
  }
}

TEST_F(Board, SlowServerNeverHoldsUpAFrame) {
  BoardServer server(LocalHttpServer::HANG);
  auto screen = open(server);
  // 1.2 seconds of frames go past the 800 ms timeout, and frames() checks the duration of each
  // one. Afterwards the request must have ended by itself, with no board read.
  frames([] { return false; }, 1.2);  // past the client's total timeout
  EXPECT_FALSE(screen->pic());
  EXPECT_FALSE(screen->boardRead());
  EXPECT_EQ(http.activeCount(), 0u);
}

TEST_F(Board, ScreenLeftBeforeTheBoardArrivesDropsIt) {
  BoardServer server(board("ORIGIN/ok.png", "com.example.game"));
  auto screen = open(server);
  std::weak_ptr<LoadingScreen> watch = screen;
  stage->removeChild(screen);
  screen.reset();
  // A pending request must not own the screen: once the stage and the test let go, nothing else
  // may keep it alive.
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(http.activeCount(), 0u) << "its downloads were cancelled";
}

TEST_F(Board, PictureOnAnotherHostIsShownInAnyOfTheThreeFormats) {
  std::string gif = test::gif(2, 2, {0xFF0000, 0x00FF00, 0x0000FF}, {0, 1, 2, 1});
  LocalHttpServer pictures({{"/a.png", LocalHttpServer::reply(200, png(30, 20))},
                            {"/a.jpg", LocalHttpServer::reply(200, test::jpeg(40, 10, 0x3366CC))},
                            {"/a.gif", LocalHttpServer::reply(200, gif)}});
  const std::string host = pictures.url("");
  const std::string byName = "http://localhost:" + host.substr(host.rfind(':') + 1);
  struct Case {
    std::string image;
    std::string redirect;  // the board's server sends the picture there
  };
  // In the last row the board names a picture on its own server, which redirects to the other one.
  // What arrives is a GIF although the address asked for ends in ".png".
  const std::vector<Case> cases = {
      {host + "/a.png", ""},
      {host + "/a.jpg", ""},
      {host + "/a.gif", ""},
      {byName + "/a.png", ""},
      {"ORIGIN/moved.png", host + "/a.gif"},
  };
  for (const Case& c : cases) {
    BoardServer server(board(c.image, "com.example.game"));
    if (!c.redirect.empty())
      server.setReply("/moved.png", LocalHttpServer::reply(302, "", "Location: " + c.redirect + "\r\n"));
    auto screen = open(server);
    frames([&] { return screen->pic() != nullptr; });
    ASSERT_TRUE(screen->pic()) << c.image;
    EXPECT_NEAR(screen->pic()->width(), 474, 1e-9) << c.image;
    EXPECT_NEAR(screen->pic()->height(), 236, 1e-9) << c.image;
  }
}

TEST_F(Board, PictureThatIsNoPngJpegOrGifIsRefusedWithALogLine) {
  BoardServer server(board("ORIGIN/ok.bmp", "com.example.game"));
  std::ostringstream log;
  auto* was = std::clog.rdbuf(log.rdbuf());
  auto screen = open(server);
  settle();
  // The old buffer goes back before log is destroyed; otherwise later output to std::clog would be
  // written into a dead stream.
  std::clog.rdbuf(was);
  EXPECT_FALSE(screen->pic());
  EXPECT_NE(log.str().find("not a PNG, JPEG or GIF"), std::string::npos) << log.str();
}

TEST_F(Board, PictureLargerThanTheBoardShowsIsRefusedWithALineBeforeItIsDecoded) {
  const rt::PictureCap cap = LoadingScreen::PICTURE_CAP;
  struct Case {
    const char* what;
    std::string bytes;
    std::string line;
  };
  const std::string over =
      " pixels is larger than " + std::to_string(cap.width) + " x " + std::to_string(cap.height);
  // The first three pictures exceed the cap in both directions while staying small in bytes, so
  // the limit on downloads does not stop them. The last two exceed it by a single pixel in one
  // direction, which shows that width and height are each checked.
  const std::vector<Case> cases = {
      {"a tiny GIF declaring 4096 x 4096", test::gif(4096, 4096, {0x3366CC}, {0}), "4096 x 4096" + over},
      {"a small JPEG declaring 4096 x 4096", test::jpegDeclaring(4096, 4096), "4096 x 4096" + over},
      {"a real PNG of 4096 x 4096", png(4096, 4096), "4096 x 4096" + over},
      {"a PNG one column wider than the cap", png(cap.width + 1, 10),
       std::to_string(cap.width + 1) + " x 10" + over},
      {"a PNG one row higher than the cap", png(10, cap.height + 1),
       "10 x " + std::to_string(cap.height + 1) + over},
  };
  for (const Case& c : cases) {
    BoardServer server(board("ORIGIN/big", "com.example.game"));
    // The address has no extension, so the format has to be found from the bytes.
    server.setReply("/big", LocalHttpServer::reply(200, c.bytes));
    std::ostringstream log;
    auto* was = std::clog.rdbuf(log.rdbuf());
    auto screen = open(server);
    settle();
    std::clog.rdbuf(was);
    EXPECT_FALSE(screen->pic()) << c.what;
    EXPECT_NE(log.str().find("picture refused: " + c.line), std::string::npos) << c.what << ": " << log.str();
  }
}

TEST_F(Board, PictureAsLargeAsTheCapIsShown) {
  const rt::PictureCap cap = LoadingScreen::PICTURE_CAP;
  // With the 474 x 236 checked below, twice the board at a scale of 1577 / 853 comes to about 1753
  // x 873 pixels, and the cap may not be smaller than that.
  EXPECT_GE(cap.width, 2 * LoadingScreen::PIC_WIDTH * 1577 / 853) << "twice the board at 1080 x 1577";
  EXPECT_GE(cap.height, 2 * LoadingScreen::PIC_HEIGHT * 1577 / 853);
  BoardServer server(board("ORIGIN/cap.png", "com.example.game"));
  // The cap itself is still allowed: this picture has exactly its width and height, where one more
  // column or row is refused in the test above.
  server.setReply("/cap.png", LocalHttpServer::reply(200, png(cap.width, cap.height)));
  auto screen = open(server);
  frames([&] { return screen->pic() != nullptr; });
  ASSERT_TRUE(screen->pic());
  EXPECT_NEAR(screen->pic()->width(), 474, 1e-9);
  EXPECT_NEAR(screen->pic()->height(), 236, 1e-9);
}

TEST_F(Board, ScreenLeftWhileItsPictureIsDecodedDropsIt) {
  BoardServer server(board("ORIGIN/cap.png", "com.example.game"));
  server.setReply("/cap.png", LocalHttpServer::reply(200, png(LoadingScreen::PICTURE_CAP.width,
                                                              LoadingScreen::PICTURE_CAP.height)));
  auto screen = open(server);
  // Stops at the first frame that finds the picture being decoded, which is the moment the test
  // needs. A picture as large as the cap gives the worker more to do than the small ones, so that
  // moment is easier to meet.
  frames([&] { return http.decodingCount() > 0; });
  ASSERT_EQ(http.decodingCount(), 1u) << "its bytes have arrived and are being decoded";
  EXPECT_FALSE(screen->pic()) << "a picture comes back at a later frame";
  stage->removeChild(screen);
  screen.reset();
  EXPECT_EQ(http.activeCount(), 0u) << "its decoding was cancelled";
  // The screen no longer exists here, so a late result must find nobody to deliver to. The extra
  // frames give it time to arrive.
  frames([] { return false; }, 0.3);  // the worker's result, if it comes, is thrown away
  EXPECT_EQ(http.activeCount(), 0u);
}

TEST_F(Board, PrettyPrintedBoardIsReadWithoutTheWhiteSpaceAroundItsTexts) {
  struct Case {
    const char* what;
    std::string appId;
    std::vector<std::string> opened;
  };
  // White space left in the id would show up in the address as codes such as %0A and %20. An id of
  // white space alone counts as empty: the picture shows, but a click opens nothing.
  const std::vector<Case> cases = {
      {"appId on its own line",
       "\n      com.example.game\n    ",
       {"https://store.example.invalid/apps/com.example.game"}},
      {"appId with tabs and returns",
       "\t com.example.game \r\n",
       {"https://store.example.invalid/apps/com.example.game"}},
      {"appId of white space only", "\n      \n    ", {}},
  };
  for (const Case& c : cases) {
    urls->opened.clear();
    BoardServer server(
        "<ScrollBoard>\n  <Unit>\n    <image>\n      ORIGIN/ok.png\n    </image>\n    <appId>" + c.appId +
        "</appId>\n  </Unit>\n</ScrollBoard>\n");
    // An iPhone name is needed here, because on the default system the opened address does not
    // contain the appId and the trimming could not be seen.
    auto screen = open(server, "iPhone OS 7.0");
    frames([&] { return screen->pic() != nullptr; });
    EXPECT_TRUE(screen->pic()) << c.what;
    clickBoard(*screen);
    EXPECT_EQ(urls->opened, c.opened) << c.what;
  }
}

TEST(PromotionBoardRules, AppIdIsPercentEncoded) {
  EXPECT_EQ(PromotionBoard::percentEncode("a-b_c.d~e"), "a-b_c.d~e");
  // Encoding works byte by byte: the "é" is two bytes in UTF-8 and becomes %C3%A9. The dots of
  // "../" stay as they are inside a longer id.
  EXPECT_EQ(PromotionBoard::percentEncode("../x y/é"), "..%2Fx%20y%2F%C3%A9");
  // An id made up of just two dots is the exception, and has its dots encoded too.
  EXPECT_EQ(PromotionBoard::percentEncode(".."), "%2E%2E");
}

}  // namespace
