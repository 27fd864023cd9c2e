#pragma once
// Binds every code class of the game to the clip library: the front end's and the play
// screen's. The game and the harness call it once, before loading the clip files.
namespace rt {
class ClipLibrary;
}

class GameClasses {
 public:
  GameClasses() = delete;
  static void registerWith(rt::ClipLibrary& library);
};
