/*
 * Gets finished frames into the window by one of two routes, chosen at construction: copying into
 * the window's software surface, or uploading to a texture drawn by an SDL renderer. present sends
 * each frame down the current route and records in shown_ what was updated. whole_ is the shared
 * switch between full and partial updates: it starts set, is set again by a resize, an invalidate
 * or a new texture, and is cleared after a successful present. If the surface is lost on a resize,
 * the presenter moves to the renderer.
 */
#include "platform/host/WindowPresenter.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace rt {

namespace {

// The part of `r` inside a frame of that size.
DamageRect clipped(const DamageRect& r, int width, int height) {
  // Both edges are cut to the frame, so a rectangle at x = -5 with width 20 becomes x = 0 with
  // width 15. One wholly outside comes back empty, which callers detect by its width.
  const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
  const int x1 = std::min(width, r.x + r.width), y1 = std::min(height, r.y + r.height);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect sdlRect(const PixelRect& r) { return {r.x, r.y, r.width, r.height}; }

// The window outside the viewport, as at most four bands.
std::vector<PixelRect> barsAround(const PixelRect& v, int width, int height) {
  // The top and bottom bands span the full width and the side bands just the viewport's height, so
  // none overlap. For a 1000 x 853 window with the viewport at 208, 0 and 584 x 853, the sides are
  // 208 wide, the right one starting at 792, and the two bands of zero height are dropped.
  std::vector<PixelRect> bars{{0, 0, width, v.y},
                              {0, v.y + v.height, width, height - v.y - v.height},
                              {0, v.y, v.x, v.height},
                              {v.x + v.width, v.y, width - v.x - v.width, v.height}};
  std::erase_if(bars, [](const PixelRect& r) { return r.width <= 0 || r.height <= 0; });
  return bars;
}

}  // namespace

WindowPresenter::WindowPresenter(SDL_Window* window, Path prefer) : window_(window) {
  if (!window_) return;
  // Left to itself SDL backs the window surface with a renderer of its own: OpenGL, which
  // without a GPU is Mesa's software rasteriser, most of the game's time and memory. The
  // window system's own software surface copies just the changed rectangles and loads no
  // graphics driver; where a GPU is there, SDL's GPU-backed surface would upload the same
  // rectangles and present the same way the texture path below does. The environment
  // variable SDL_FRAMEBUFFER_ACCELERATION=1 still asks for it.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // The renderer is tried when the texture path is preferred or no window surface can be had. If
  // both fail, path_ stays None and ok() is false.
  const bool surface = prefer != Path::Texture && useWindowSurface();
  if (!surface && !useRenderer()) std::fprintf(stderr, "frostpop: no renderer: %s\n", SDL_GetError());
}

// The texture belongs to the renderer and has to go first. surface_ is not freed here because SDL
// frees it with the window.
WindowPresenter::~WindowPresenter() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
}

bool WindowPresenter::useWindowSurface() {
  // SDL replaces this surface when the window changes size, so the pointer must be fetched again
  // after each resize and not kept across one.
  surface_ = SDL_GetWindowSurface(window_);
  if (!surface_) return false;
  path_ = Path::WindowSurface;
  readOutputSize();
  return true;
}

bool WindowPresenter::useRenderer() {
  surface_ = nullptr;
  // Takes the first driver SDL offers, and asks for the software one by name only if that fails.
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    path_ = Path::None;
    return false;
  }
  path_ = Path::Texture;
  readOutputSize();
  return true;
}

void WindowPresenter::readOutputSize() {
  int w = 0, h = 0;
  if (path_ == Path::WindowSurface && surface_) {
    w = surface_->w;
    h = surface_->h;
  } else if (path_ == Path::Texture) {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
  }
  // A size that could not be read stays 0 and is raised to 1, so later scaling has a positive size
  // to work with.
  outputWidth_ = std::max(1, w);
  outputHeight_ = std::max(1, h);
}

void WindowPresenter::resized() {
  // A fetched surface cannot be relied on to hold the old picture, so partial updates have to wait
  // until one whole present has succeeded.
  whole_ = true;
  if (path_ == Path::WindowSurface && !useWindowSurface()) {
    std::fprintf(stderr,
                 "frostpop: the window surface was lost on resize (%s); presenting through a renderer\n",
                 SDL_GetError());
    if (!useRenderer()) std::fprintf(stderr, "frostpop: no renderer: %s\n", SDL_GetError());
    // useRenderer has already read the output size, or left path_ at None, after which present
    // shows nothing. Once on the texture path, later resizes do not go back to the surface.
    return;
  }
  readOutputSize();
}

bool WindowPresenter::present(const RenderSurface& frame, const PixelRect& viewport,
                              const std::vector<DamageRect>& damage) {
  bool shown = false;
  if (path_ == Path::WindowSurface) shown = presentToSurface(frame, viewport, damage);
  if (path_ == Path::Texture) shown = presentThroughTexture(frame, viewport, damage);
  // A failed whole present leaves whole_ set, so the next call tries the whole window again.
  if (shown) {
    ++presents_;
    whole_ = false;
  }
  return shown;
}

// `from` is in frame pixels, toX and toY in window surface pixels. No bounds are checked against
// either buffer here, so callers must clip first; empty or negative sizes are ignored.
void WindowPresenter::copyInto(const RenderSurface& frame, const DamageRect& from, int toX, int toY) {
  if (from.width <= 0 || from.height <= 0) return;
  const std::uint32_t format = surface_->format->format;
  const std::uint8_t* src =
      frame.data() + static_cast<std::ptrdiff_t>(from.y) * frame.strideBytes() + from.x * 4;
  // RGB888 has the same layout with an unused top byte, so the frame's alpha can be copied there
  // without effect.
  if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
    // The frame's pixels are opaque 32-bit native-endian ARGB: the same bytes.
    if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return;
    auto* dst = static_cast<std::uint8_t*>(surface_->pixels) +
                static_cast<std::ptrdiff_t>(toY) * surface_->pitch + toX * 4;
    const std::size_t row = static_cast<std::size_t>(from.width) * 4;
    // Copied row by row, because the surface's pitch and the frame's stride may differ from each
    // other and from the row's own length.
    for (int y = 0; y < from.height; ++y)
      std::memcpy(dst + static_cast<std::ptrdiff_t>(y) * surface_->pitch,
                  src + static_cast<std::ptrdiff_t>(y) * frame.strideBytes(), row);
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    return;
  }
  // Any other window format: SDL converts while copying.
  SDL_Surface* source =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(src), from.width, from.height, 32,
                                         frame.strideBytes(), SDL_PIXELFORMAT_ARGB8888);
  if (!source) return;
  // Surfaces with alpha blend by default; this makes the blit a plain copy.
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_Rect to{toX, toY, from.width, from.height};
  SDL_BlitSurface(source, nullptr, surface_, &to);
  // Frees the wrapper alone: it borrowed the frame's pixels, which stay with the RenderSurface.
  SDL_FreeSurface(source);
}

bool WindowPresenter::presentToSurface(const RenderSurface& frame, const PixelRect& viewport,
                                       const std::vector<DamageRect>& damage) {
  if (!surface_) return false;
  // The part that fits is taken when the frame reaches past the surface: a 584 wide frame at x = 0
  // on a 500 wide surface is cut to 500. A viewport beyond the edge gives a negative size, which
  // the copy and the clipping treat as empty.
  const int width = std::min(frame.width(), surface_->w - viewport.x);
  const int height = std::min(frame.height(), surface_->h - viewport.y);
  shown_.clear();
  if (whole_) {
    const std::uint32_t black = SDL_MapRGB(surface_->format, 0, 0, 0);
    // Partial updates never touch the bars, so they are painted here, on a whole present.
    for (const auto& bar : barsAround(viewport, surface_->w, surface_->h)) {
      SDL_Rect r = sdlRect(bar);
      SDL_FillRect(surface_, &r, black);
    }
    copyInto(frame, {0, 0, width, height}, viewport.x, viewport.y);
    shown_.push_back({0, 0, surface_->w, surface_->h});
  } else {
    for (const auto& d : damage) {
      const DamageRect r = clipped(d, width, height);
      if (r.width <= 0) continue;
      // Damage is relative to the frame, so the viewport's origin is added to find its place in
      // the window.
      copyInto(frame, r, viewport.x + r.x, viewport.y + r.y);
      shown_.push_back({viewport.x + r.x, viewport.y + r.y, r.width, r.height});
    }
  }
  if (shown_.empty()) return false;
  std::vector<SDL_Rect> rects;
  rects.reserve(shown_.size());
  for (const auto& r : shown_) rects.push_back(sdlRect(r));
  // Copied pixels become visible with this call, and just for the listed rectangles. On failure
  // shown_ is emptied so that it does not claim an update.
  if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) != 0) {
    std::fprintf(stderr, "frostpop: the window was not updated: %s\n", SDL_GetError());
    shown_.clear();
    return false;
  }
  return true;
}

bool WindowPresenter::presentThroughTexture(const RenderSurface& frame, const PixelRect& viewport,
                                            const std::vector<DamageRect>& damage) {
  shown_.clear();
  // A new texture has undefined contents, so a change of frame size forces a full upload. If
  // creation fails, texture_ is null and the next present tries again.
  if (!texture_ || textureWidth_ != frame.width() || textureHeight_ != frame.height()) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 frame.width(), frame.height());
    if (!texture_) return false;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    textureWidth_ = frame.width();
    textureHeight_ = frame.height();
    whole_ = true;
  }
  std::vector<DamageRect> uploads;
  if (whole_) {
    uploads.push_back({0, 0, frame.width(), frame.height()});
  } else {
    for (const auto& d : damage) {
      const DamageRect r = clipped(d, frame.width(), frame.height());
      if (r.width > 0) uploads.push_back(r);
    }
  }
  // Returning before the clear leaves the last presented picture on the screen.
  if (uploads.empty()) return false;
  for (const auto& r : uploads) {
    SDL_Rect to{r.x, r.y, r.width, r.height};
    // The texture keeps earlier uploads, so replacing the changed rectangles is enough to hold the
    // full current frame.
    SDL_UpdateTexture(texture_, &to,
                      frame.data() + static_cast<std::ptrdiff_t>(r.y) * frame.strideBytes() + r.x * 4,
                      frame.strideBytes());
  }
  // A renderer's back buffer holds nothing after a present: the whole window is drawn again.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_Rect dst = sdlRect(viewport);
  // Draws the full texture into the viewport; the bars are what the black clear leaves around it.
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
  // Reports the whole window even for a small upload, since the clear and copy redrew all of it.
  shown_.push_back({0, 0, outputWidth_, outputHeight_});
  return true;
}

}  // namespace rt
