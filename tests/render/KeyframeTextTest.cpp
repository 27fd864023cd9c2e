// Static texts of one keyframe give way to the next keyframe's (the two-language layouts put
// English on frame 1 and Chinese on frame 2), while a named text keeps what code wrote.
#include "platform/display/TextField.hpp"
#include "platform/library/ClipLibrary.hpp"
#include "render/RenderFixtures.hpp"

namespace rt {
namespace {

const char* TWO_FRAMES = R"(<library>
  <clip class="TwoLanguages">
    <stop frame="1"/>
    <layer>
      <key frame="1">
        <text x="0" y="0" width="200" height="30" size="20" color="#ff0000">Start</text>
        <text x="0" y="30" width="200" height="30" size="20" color="#ff0000">Play now</text>
      </key>
      <key frame="2">
        <text x="0" y="0" width="200" height="30" size="20" color="#0000ff">开始</text>
      </key>
    </layer>
    <layer>
      <key frame="1"><text name="txt" x="0" y="60" width="200" height="30" size="20">0</text></key>
    </layer>
  </clip>
</library>)";

std::vector<std::string> texts(const DisplayObjectContainer& c) {
  std::vector<std::string> out;
  for (const auto& child : c.children())
    if (auto t = std::dynamic_pointer_cast<TextField>(child)) out.push_back(t->text());
  return out;
}

TEST(KeyframeText, StaticTextsOfTheNextKeyframeReplaceTheOldOnes) {
  Renderer::install();
  ClipLibrary library;
  ASSERT_TRUE(library.loadString(TWO_FRAMES, "two.xml"))
      << library.loadString(TWO_FRAMES, "again.xml").message();
  auto clip = library.createClip("TwoLanguages");
  ASSERT_TRUE(clip);
  auto named = std::dynamic_pointer_cast<TextField>(clip->getChildByName("txt"));
  ASSERT_TRUE(named);
  named->setText("42");
  clip->gotoAndStop(2);
  EXPECT_EQ(texts(*clip), (std::vector<std::string>{"开始", "42"}));
  clip->gotoAndStop(1);
  EXPECT_EQ(texts(*clip), (std::vector<std::string>{"Start", "Play now", "42"}));

  // What shows on frame 2: blue words on the first line, nothing on the second.
  clip->gotoAndStop(2);
  auto out = test::renderPlaced(*clip, 200, 90);
  bool blue = false, second = false;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 200; ++x)
      blue = blue || (test::alphaOf(out->pixel(x, y)) > 200 && (out->pixel(x, y) & 0xff) > 200);
  for (int y = 32; y < 58; ++y)
    for (int x = 0; x < 200; ++x) second = second || test::alphaOf(out->pixel(x, y)) > 0;
  EXPECT_TRUE(blue);
  EXPECT_FALSE(second);
}

}  // namespace
}  // namespace rt
