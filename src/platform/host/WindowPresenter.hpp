#pragma once
// Puts the frames the window host draws on the screen, and only the parts that changed.
//
// Where the window has a software surface of its own (SDL's window framebuffer: shared-memory
// images on X11), the changed rectangles of the frame are copied into it and only those are
// shown; no graphics driver is loaded at all. Where it has none (a desktop that only offers a
// GPU surface), the changed rectangles are uploaded into a streaming texture and the frame is
// presented through an SDL renderer. Nothing is shown when nothing changed. After a resize, an
// expose or invalidate() the whole window is shown, black around the stage included.
#include <cstdint>
#include <vector>

#include "platform/display/render/DamageRect.hpp"
#include "platform/display/render/RenderSurface.hpp"
#include "platform/host/WindowFit.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace rt {

class WindowPresenter {
 public:
  enum class Path { None, WindowSurface, Texture };

  // `prefer` Texture skips the window surface (tests of the fallback).
  explicit WindowPresenter(SDL_Window* window, Path prefer = Path::WindowSurface);
  ~WindowPresenter();
  WindowPresenter(const WindowPresenter&) = delete;
  WindowPresenter& operator=(const WindowPresenter&) = delete;

  // False when the window can show nothing (the reason was logged).
  bool ok() const { return path_ != Path::None; }
  Path path() const { return path_; }
  // The window's size in output pixels: what frames are drawn at (high-DPI included).
  int outputWidth() const { return outputWidth_; }
  int outputHeight() const { return outputHeight_; }

  // The window changed size: its surface is fetched again and the next present is whole.
  void resized();
  // The next present shows the whole window.
  void invalidate() { whole_ = true; }
  // Shows the rectangles `damage` of `frame`, which fills `viewport` of the window (all of
  // the window when a whole present is due). False when nothing was shown.
  bool present(const RenderSurface& frame, const PixelRect& viewport, const std::vector<DamageRect>& damage);

  // How many presents reached the window, and the window rectangles the last one showed.
  std::uint64_t presents() const { return presents_; }
  const std::vector<PixelRect>& shown() const { return shown_; }

 private:
  bool useWindowSurface();
  bool useRenderer();
  void readOutputSize();
  bool presentToSurface(const RenderSurface& frame, const PixelRect& viewport,
                        const std::vector<DamageRect>& damage);
  bool presentThroughTexture(const RenderSurface& frame, const PixelRect& viewport,
                             const std::vector<DamageRect>& damage);
  void copyInto(const RenderSurface& frame, const DamageRect& from, int toX, int toY);

  SDL_Window* window_;
  Path path_ = Path::None;
  SDL_Surface* surface_ = nullptr;  // the window's own, valid until the next resize
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  int outputWidth_ = 1;
  int outputHeight_ = 1;
  bool whole_ = true;
  std::uint64_t presents_ = 0;
  std::vector<PixelRect> shown_;
};

}  // namespace rt
