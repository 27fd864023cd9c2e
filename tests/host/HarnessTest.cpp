// The harness: scripts parse or fail with their place named, and a short script runs headlessly
// and writes its PNG.
#include <cairo.h>

#include "ClipPreview.hpp"
#include "HarnessScript.hpp"
#include "StartModes.hpp"
#include "host/HostFixtures.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/host/HeadlessHost.hpp"

namespace rt {
namespace {

TEST(HarnessScript, CommandsParseAndFaultsNameTheirLine) {
  HarnessScript script;
  std::string error;
  ASSERT_TRUE(
      script.parse("# a comment\nmove 10 20\npress\nrelease 30 40\nclick 1 2\nwait 12\nwait 1.5s\n"
                   "wait 2 s\nshot out.png\nback\ndeactivate\nactivate\n",
                   "ok.txt", error))
      << error;
  // The comment line makes no command, so twelve lines give eleven commands. Counting from 0, the
  // release is command 2, "wait 1.5s" is 5 and "wait 2 s" is 6.
  ASSERT_EQ(script.commands().size(), 11u);
  EXPECT_EQ(script.commands()[2].kind, ScriptCommand::Kind::Release);
  EXPECT_TRUE(script.commands()[2].at);
  EXPECT_EQ(script.commands()[5].kind, ScriptCommand::Kind::WaitSeconds);
  EXPECT_DOUBLE_EQ(script.commands()[5].amount, 1.5);
  // A space before the unit must not turn seconds into another kind of wait.
  EXPECT_EQ(script.commands()[6].kind, ScriptCommand::Kind::WaitSeconds);

  struct Case {
    const char* text;
    const char* place;
  };
  // Each text holds one fault. The third shows that blank lines still count towards the line
  // number, and that a bare 2.5 is refused although 1.5s parses above.
  const Case faults[] = {{"move 10\n", "bad.txt:1"},      {"wait\n", "bad.txt:1"},
                         {"\n\nwait 2.5\n", "bad.txt:3"}, {"click a b\n", "bad.txt:1"},
                         {"jump 1 2\n", "bad.txt:1"},     {"shot\n", "bad.txt:1"}};
  for (const auto& f : faults) {
    HarnessScript bad;
    EXPECT_FALSE(bad.parse(f.text, "bad.txt", error)) << f.text;
    // rfind with position 0 matches only at the start of the string, so the message has to begin
    // with the file name and line.
    EXPECT_EQ(error.rfind(f.place, 0), 0u) << error;
    // A failed parse leaves no commands behind, so a half-read script cannot be run by mistake.
    EXPECT_TRUE(bad.commands().empty());
  }
}

TEST(HarnessScript, ShortScriptRunsHeadlesslyAndWritesItsShot) {
  test::ClipFolder clips(test::TARGET_CLIPS);
  HeadlessOptions options;
  options.clipFolders = {clips.path()};
  // Half the 584 x 853 stage, with 426.5 rounded up to 427. The pixel check further down relies on
  // this scale.
  options.screenWidth = 292;
  options.screenHeight = 427;
  HeadlessHost host(options);
  StartModes modes;
  registerStartModes(modes);
  std::string error;
  ASSERT_TRUE(modes.find("clip")->start(host, "Target", error)) << error;
  int clicks = 0;
  // The started clip is expected as the stage's first child. The listener has to be in place
  // before the script runs.
  host.stage()->getChildAt(0)->addEventListener(MouseEvent::CLICK, [&](Event&) { ++clicks; });

  std::string shot = clips.file("shot.png").string();
  HarnessScript script;
  // Here ';' separates the commands instead of a line break, which lets a whole script fit in one
  // argument.
  ASSERT_TRUE(
      script.parse("click 150 150; wait 0.5s; press 120 120; release; shot " + shot, "--run", error, ';'))
      << error;
  ASSERT_TRUE(script.run(host));
  // One click comes from the click command, the other from the press and the release without
  // coordinates. Both points lie inside the square at 100..200.
  EXPECT_EQ(clicks, 2);
  // Time advances by whole frames, so the half-second wait may miss 500 ms by up to one frame. The
  // other commands must not add more than that.
  EXPECT_NEAR(host.now(), 500, 1000.0 / host.stage()->frameRate());

  cairo_surface_t* png = cairo_image_surface_create_from_png(shot.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 292);
  // The target square (stage 100..200) shows at half size: pixel (75, 75) is red.
  cairo_surface_flush(png);
  // The stride counts bytes, so the row offset is applied to the byte pointer before the cast to
  // 32-bit pixels.
  auto* row = cairo_image_surface_get_data(png) + 75 * cairo_image_surface_get_stride(png);
  std::uint32_t p = reinterpret_cast<std::uint32_t*>(row)[75];
  EXPECT_EQ(p, 0xffe8412cu);
  cairo_surface_destroy(png);

  // An unknown class has to make the start fail rather than show an empty stage.
  EXPECT_FALSE(modes.find("clip")->start(host, "NoSuchClip", error));
}

TEST(ClipPreview, FrameAndSheetPicturesHaveTheClipsSize) {
  test::ClipFolder clips(R"(<library>
    <clip class="Blinker">
      <label frame="2" name="on"/>
      <layer><key frame="1"><circle r="10" fill="#3fb34f"/></key><key frame="2"><circle r="20" fill="#f6d32d"/></key></layer>
    </clip></library>)");
  HeadlessOptions options;
  options.clipFolders = {clips.path()};
  HeadlessHost host(options);
  struct Case {
    int frame;
    bool sheet;
    int width;
  };
  // Frame 1: 20 pixels plus 8 of margin each side; frame 2: 40 + 16; the sheet: two cells side by
  // side, 4 apart, each at least 60 wide to hold its caption.
  const Case cases[] = {{1, false, 36}, {2, false, 56}, {1, true, 60 + 4 + 60}};
  for (const auto& c : cases) {
    PreviewOptions p;
    p.className = "Blinker";
    p.frame = c.frame;
    p.sheet = c.sheet;
    p.out = clips.file("preview.png").string();
    std::string error;
    ASSERT_TRUE(ClipPreview::render(host, p, error)) << error;
    cairo_surface_t* png = cairo_image_surface_create_from_png(p.out.c_str());
    EXPECT_EQ(cairo_image_surface_get_width(png), c.width) << c.frame << c.sheet;
    cairo_surface_destroy(png);
  }
  PreviewOptions unknown;
  unknown.className = "Nothing";
  unknown.out = clips.file("x.png").string();
  std::string error;
  // The failure is reported through the return value, and the error text must name the class that
  // was asked for.
  EXPECT_FALSE(ClipPreview::render(host, unknown, error));
  EXPECT_NE(error.find("Nothing"), std::string::npos);
}

}  // namespace
}  // namespace rt
