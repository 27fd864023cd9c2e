#pragma once
// Binds the play screen's code classes to the clip library (the result dialog behind
// "GameDialogClip"), so that the clip behaves as such wherever it is made.
namespace rt {
class ClipLibrary;
}

class PlayClasses {
 public:
  PlayClasses() = delete;
  static void registerWith(rt::ClipLibrary& library);
};
