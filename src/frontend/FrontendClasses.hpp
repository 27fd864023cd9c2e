#pragma once
// Binds the front end's code classes to the clip library, so that clips drawn with
// base="ClipButton", "RadioToggleButton", "LocalizedClip" ... behave as such wherever they are
// made or placed. The game and the harness call it once, before any screen is made.
namespace rt {
class ClipLibrary;
}

class FrontendClasses {
 public:
  FrontendClasses() = delete;
  static void registerWith(rt::ClipLibrary& library);
};
