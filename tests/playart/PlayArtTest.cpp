// The play screen's artwork keeps its side of the bargain with the play code: the scene's
// children in their order, the instance names the code looks up, and the frames, labels and
// stops of the clips it steps or plays. Read straight from the clip files, so a broken edit
// shows up here before anything is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "common/GameAssets.hpp"

namespace {

namespace fs = std::filesystem;

// Loads the clip XML files once and compares their structure with the names, frames and stops the
// tests list. The loader indexes clip and button nodes by class, and files() shares that index
// among the tests. resolve() walks from class to class along instance names, relying on content()
// and named(), while frameCount(), stops() and label() read a clip's timeline. Lookups that find
// nothing give a null node or 0, which the tests then report.
struct ClipFiles {
  // Owns the parsed trees. The nodes in clips are mere handles into them, so docs must live as
  // long as clips and must not be resized once clips is being filled.
  std::vector<pugi::xml_document> docs;
  std::map<std::string, pugi::xml_node> clips;  // clip and button classes by name
  std::vector<std::string> duplicates;

  // Every clip file the game loads, from the clip folders found as the game finds them. Without
  // the play scene among them the program stops with a line naming the folders searched.
  ClipFiles() {
    std::vector<fs::path> files;
    for (const auto& dir : gameassets::folders("clips")) {
      std::vector<fs::path> here;
      for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".xml") here.push_back(e.path());
      // Directory iteration has no fixed order. Sorting within each folder, while keeping the
      // order of the folders, makes the same file win on every run when two define one class.
      std::sort(here.begin(), here.end());
      files.insert(files.end(), here.begin(), here.end());
    }
    // Sized once, before the first node is taken, so that no document moves while handles point
    // into it.
    docs.resize(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
      auto r = docs[i].load_file(files[i].c_str());
      // An ASSERT cannot be used in a constructor, as it returns from the function. With EXPECT
      // the failure is recorded and the remaining files still load.
      EXPECT_TRUE(r) << files[i] << ": " << r.description();
      for (auto n : docs[i].child("library").children()) {
        std::string tag = n.name();
        // Clips and buttons share one set of names, so a button with the class of a clip counts as
        // a duplicate.
        if (tag != "clip" && tag != "button") continue;
        std::string cls = n.attribute("class").value();
        // emplace keeps the first definition; a later one is only noted for the uniqueness test.
        if (!clips.emplace(cls, n).second) duplicates.push_back(cls);
      }
    }
    if (!clips.count("GameScene")) {
      std::fprintf(stderr,
                   "the play screen's art is missing: no clips folder under the asset folders%s holds "
                   "GameScene\n",
                   gameassets::searched().c_str());
      std::exit(1);
    }
  }

  // Gives a null node for an unknown class. It tests false and reads as having no children or
  // attributes, so callers can chain on the result without a check.
  pugi::xml_node clip(const std::string& cls) const {
    auto it = clips.find(cls);
    return it == clips.end() ? pugi::xml_node() : it->second;
  }
};

const ClipFiles& files() {
  // Built on the first call, which comes from within a running test; a parse failure is therefore
  // counted against whichever test asks first.
  static ClipFiles f;
  return f;
}

// Drawing content of a clip: its direct children and every keyframe's children.
std::vector<pugi::xml_node> content(pugi::xml_node clip) {
  std::vector<pugi::xml_node> out;
  for (auto n : clip.children()) {
    std::string tag = n.name();
    // A layer adds what its keyframes hold, not itself. An instance placed in three keyframes is
    // thus listed three times.
    if (tag == "layer") {
      for (auto k : n.children("key"))
        for (auto c : k.children()) out.push_back(c);
    } else if (tag != "label" && tag != "stop") {
      out.push_back(n);
    }
  }
  return out;
}

// A placed instance or text field of that name anywhere in the clip's timeline.
pugi::xml_node named(pugi::xml_node clip, const std::string& name) {
  for (auto n : content(clip)) {
    std::string tag = n.name();
    // The first match in document order wins, so later keyframes of the same instance are not
    // looked at.
    if ((tag == "place" || tag == "text") && name == n.attribute("name").value()) return n;
  }
  return {};
}

// Follows a path of instance names ("cont/text") from a class; the last node found, or none.
pugi::xml_node resolve(const std::string& cls, const std::string& path) {
  pugi::xml_node clip = files().clip(cls);
  pugi::xml_node node;
  size_t start = 0;
  // For "dialogs/victory/star" the first pass finds the place named "dialogs" and moves to its
  // class, the second does the same for "victory", and the third returns the place "star". A class
  // that is not loaded leaves clip null and ends the walk with none.
  while (clip && start <= path.size()) {
    size_t end = path.find('/', start);
    std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    node = named(clip, part);
    if (!node) return {};
    // The last part returns the placed node itself, not its class, so that callers can read the
    // attributes of the placement.
    if (end == std::string::npos) return node;
    clip = files().clip(node.attribute("class").value());
    start = end + 1;
  }
  return {};
}

int frameCount(pugi::xml_node clip) {
  // Without keyframes a clip counts as one frame. Otherwise the highest keyframe number over the
  // layers decides: keys at 1 and 5 in one layer and 1 and 9 in another give 9.
  int last = 1;
  for (auto layer : clip.children("layer"))
    for (auto k : layer.children("key")) last = std::max(last, k.attribute("frame").as_int());
  return last;
}

std::set<int> stops(pugi::xml_node clip) {
  // A set, so the order in which the file lists its stops makes no difference to the comparisons.
  std::set<int> s;
  for (auto n : clip.children("stop")) s.insert(n.attribute("frame").as_int());
  return s;
}

int label(pugi::xml_node clip, const std::string& name) {
  for (auto n : clip.children("label"))
    if (name == n.attribute("name").value()) return n.attribute("frame").as_int();
  // Frames are numbered from 1, which leaves 0 free to mean that the label is missing.
  return 0;
}

TEST(PlayArt, ClassesAreUniqueAndEveryPlacedClassAndGradientExists) {
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(files().duplicates.empty()) << files().duplicates.front();
  // Gathered over all documents: a gradient id must be unique across files, and a fill may name a
  // gradient defined in another file.
  std::set<std::string> ids, used;
  for (const auto& doc : files().docs) {
    for (auto g : doc.select_nodes("//linearGradient | //radialGradient"))
      EXPECT_TRUE(ids.insert(g.node().attribute("id").value()).second) << g.node().attribute("id").value();
    for (auto a : doc.select_nodes("//@fill | //@stroke")) {
      std::string v = a.attribute().value();
      // Cuts the id out of the reference: "url(#sky)" has 9 characters, so 3 are taken from
      // position 5, giving "sky".
      if (v.rfind("url(#", 0) == 0) used.insert(v.substr(5, v.size() - 6));
    }
    for (auto p : doc.select_nodes("//place"))
      EXPECT_TRUE(files().clip(p.node().attribute("class").value()))
          << "placed class missing: " << p.node().attribute("class").value();
  }
  // Must wait until each document has been read, since a gradient may come in a later file than
  // the fill using it.
  for (const auto& id : used) EXPECT_TRUE(ids.count(id)) << "gradient missing: " << id;
}

TEST(PlayArt, SceneChildrenComeInTheOrderThePlayCodeNeeds) {
  pugi::xml_node scene = files().clip("GameScene");
  ASSERT_TRUE(scene);
  std::vector<pugi::xml_node> children;
  for (auto p : scene.children("place")) children.push_back(p);
  ASSERT_FALSE(children.empty());
  // A missing name reads as an empty string, so this asks for an unnamed child at the bottom.
  EXPECT_STREQ(children.front().attribute("name").value(), "")
      << "the backdrop must be the bottom-most child";

  auto index = [&](const std::string& name) {
    for (size_t i = 0; i < children.size(); ++i)
      if (name == children[i].attribute("name").value()) return static_cast<int>(i);
    return -1;
  };
  // Only the relative order counts; other children may stand between these.
  const std::vector<std::string> order = {
      "level",  "bottomline", "thermometer", "manometer", "balls_text_mc",    "steam_animation", "tube",
      "cannon", "gnome",      "message_mc",  "clickMc",   "bonus_buttons_mc", "menu_btn",        "blink"};
  // Starts at the backdrop's index, so the first name has to come above it.
  int previous = 0;
  for (const auto& name : order) {
    int i = index(name);
    // Catches both a missing name, which gives -1, and one that has taken the backdrop's place at
    // 0.
    ASSERT_GE(i, 1) << name << " missing";
    EXPECT_GT(i, previous) << name << " out of order";
    previous = i;
  }
  // Nothing may be placed above the highlights, not even a child absent from the list.
  EXPECT_EQ(index("blink"), static_cast<int>(children.size()) - 1);
  // The default of 1 makes a missing alpha count as opaque, so the zero has to be written in the
  // file.
  EXPECT_EQ(children[index("clickMc")].attribute("alpha").as_double(1), 0.0);
  EXPECT_STREQ(children[index("message_mc")].attribute("mouse").value(), "false");
  EXPECT_STREQ(children[index("blink")].attribute("mouse").value(), "false");
  EXPECT_EQ(children[index("bottomline")].attribute("y").as_double(), 720.0);
  EXPECT_EQ(children[index("cannon")].attribute("x").as_double(), 292.0);
  EXPECT_EQ(children[index("cannon")].attribute("y").as_double(), 765.0);
}

TEST(PlayArt, NamedChildrenTheCodeLooksUpExist) {
  const std::vector<std::pair<std::string, std::string>> paths = {
      {"GameScene", "cannon/animation"},
      {"GameScene", "balls_text_mc/balls_txt"},
      {"GameScene", "bonus_buttons_mc/anyball_btn/txt"},
      {"GameScene", "bonus_buttons_mc/removecolor_btn/txt"},
      {"GameScene", "blink/manometer"},
      {"GameScene", "blink/anyball_btn"},
      {"GameScene", "blink/removecolor_btn"},
      {"GameScene", "blink/line"},
      {"GameScene", "message_mc/text_mc"},
      {"GameScene", "message_mc/cloud_mc"},
      {"GameScene", "message_mc/value_mc/value_cached_mc/value_txt"},
      {"BallClip", "diffuse"},
      {"TutorialCloud", "cont/text"},
      {"GameDialogClip", "dialogs/victory/score_txt"},
      {"GameDialogClip", "dialogs/victory/star"},
      {"GameDialogClip", "dialogs/victory/next_btn"},
      {"GameDialogClip", "dialogs/victory/restart_btn"},
      {"GameDialogClip", "dialogs/victory/menu_btn"},
      {"GameDialogClip", "dialogs/victory/rateme_btn"},
      {"GameDialogClip", "dialogs/defeat/restart_btn"},
      {"GameDialogClip", "dialogs/defeat/menu_btn"},
      {"GameDialogClip", "dialogs/defeat/skip_btn"},
      {"GameDialogClip", "dialogs/menu/continue_btn"},
      {"GameDialogClip", "dialogs/menu/restart_btn"},
      {"GameDialogClip", "dialogs/menu/menu_btn"},
  };
  for (const auto& [cls, path] : paths) EXPECT_TRUE(resolve(cls, path)) << cls << ": " << path;

  // Every button of a panel bears a name with a code; the panels carry none of the unused ones.
  const std::set<std::string> coded = {"continue_btn", "restart_btn", "menu_btn",
                                       "next_btn",     "skip_btn",    "rateme_btn"};
  for (const std::string panel : {"victory", "defeat", "menu"}) {
    pugi::xml_node p = resolve("GameDialogClip", "dialogs/" + panel);
    ASSERT_TRUE(p);
    // Goes through the panel's own children, so a button added later is checked without being
    // listed here.
    for (auto child : files().clip(p.attribute("class").value()).children("place")) {
      // The base belongs to the class of the button, not to its placement, hence the second
      // lookup. An unnamed button fails below, as the empty name is not in the set.
      std::string base = files().clip(child.attribute("class").value()).attribute("base").value();
      if (base == "ClipButton") {
        EXPECT_TRUE(coded.count(child.attribute("name").value()))
            << panel << ": " << child.attribute("name").value();
      }
    }
  }
}

TEST(PlayArt, ButtonsHaveTheirFramesAndKeepTheirTextAcrossThem) {
  struct Case {
    std::string path;
    std::string base;
    int frames;
  };
  const std::vector<Case> cases = {
      {"bonus_buttons_mc/anyball_btn", "RadioToggleButton", 7},
      {"bonus_buttons_mc/removecolor_btn", "RadioToggleButton", 7},
      {"menu_btn", "ClipButton", 6},
  };
  for (const auto& c : cases) {
    pugi::xml_node place = resolve("GameScene", c.path);
    ASSERT_TRUE(place) << c.path;
    pugi::xml_node clip = files().clip(place.attribute("class").value());
    EXPECT_EQ(c.base, clip.attribute("base").value()) << c.path;
    EXPECT_EQ(frameCount(clip), c.frames) << c.path;
    // Exactly one stop: a further one on a later frame fails as well.
    EXPECT_EQ(stops(clip), std::set<int>{1}) << c.path;
  }
  // The toggles' count survives their frame changes: one keyframe at frame 1 holds "txt".
  for (const std::string cls : {"AnyballButton", "RemovecolorButton"}) {
    int layersWithTxt = 0;
    for (auto layer : files().clip(cls).children("layer")) {
      bool has = false;
      // The leading dot keeps the search inside this layer; without it the query would cover the
      // whole document.
      for (auto t : layer.select_nodes(".//text[@name='txt']")) has = has || t.node();
      if (!has) continue;
      ++layersWithTxt;
      // A second keyframe in this layer could replace the field, and the count written into it
      // would be lost.
      EXPECT_EQ(std::distance(layer.children("key").begin(), layer.children("key").end()), 1) << cls;
      EXPECT_EQ(layer.child("key").attribute("frame").as_int(), 1) << cls;
    }
    // Also fails when no layer has the field, in which case the checks in the loop never ran.
    EXPECT_EQ(layersWithTxt, 1) << cls;
  }
}

TEST(PlayArt, TimelinesStepAndStopAsTheCodeExpects) {
  enum Stops { FirstOnly, LastOnly, FirstAndLast, None };
  struct Case {
    std::string cls;
    int frames;  // 0: any number above 1
    Stops stops;
  };
  // Stepped clips stop on frame 1; one-shots stop on their last frame; the highlights stop on
  // both, so that they stay blank until blinked; the hand loops.
  const std::vector<Case> cases = {
      {"ThermometerClip", 40, FirstOnly}, {"ManometerClip", 0, FirstOnly},  {"SteamClip", 0, FirstOnly},
      {"MessagesClip", 0, FirstOnly},     {"MessageWords", 4, FirstOnly},   {"TutorialTexts", 5, FirstOnly},
      {"AwardStar", 3, FirstOnly},        {"GameDialogClip", 0, FirstOnly}, {"GnomeClip", 0, FirstOnly},
      {"CannonFireClip", 0, LastOnly},    {"TubeClip", 0, LastOnly},        {"TutorialCloud", 0, LastOnly},
      {"StarPickupClip", 0, LastOnly},    {"BlinkRing", 0, FirstAndLast},   {"BlinkLine", 0, FirstAndLast},
      {"TutorialPointer", 0, None},
  };
  for (const auto& c : cases) {
    pugi::xml_node clip = files().clip(c.cls);
    ASSERT_TRUE(clip) << c.cls;
    // The counted length also sets the expected last stop, so clips listed with 0 may grow or
    // shrink as long as their stop moves along.
    int n = frameCount(clip);
    if (c.frames) {
      EXPECT_EQ(n, c.frames) << c.cls;
    } else {
      EXPECT_GT(n, 1) << c.cls;
    }
    // Built anew for each clip because it depends on n. With n = 12, LastOnly expects {12} and
    // FirstAndLast {1, 12}.
    const std::map<Stops, std::set<int>> want = {
        {FirstOnly, {1}}, {LastOnly, {n}}, {FirstAndLast, {1, n}}, {None, {}}};
    EXPECT_EQ(stops(clip), want.at(c.stops)) << c.cls;
  }
  // The head turns over frames 1 .. 2 x centre.
  pugi::xml_node gnome = files().clip("GnomeClip");
  int centre = label(gnome, "center");
  // Also catches a missing label, which reads as 0. With the centre at 10 the clip must have
  // exactly 20 frames.
  EXPECT_GT(centre, 1);
  EXPECT_EQ(frameCount(gnome), 2 * centre);
  pugi::xml_node words = files().clip("MessageWords");
  for (const std::string name : {"combo", "extra", "multi", "candy"})
    EXPECT_GT(label(words, name), 0) << name;
}

}  // namespace
