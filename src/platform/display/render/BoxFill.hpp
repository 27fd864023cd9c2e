#pragma once
// Fills a box of whole output pixels with the current source at an opacity, only where it meets
// the rectangles a frame redraws (all of it without them). A source placed on whole pixels gives
// every pixel the same value however much of it is filled, so a kept picture is copied only
// where the frame needs it.
#include <cairo.h>

#include <algorithm>
#include <vector>

#include "platform/display/render/DamageRect.hpp"
#include "platform/display/render/FillWithOpacity.hpp"

namespace rt {

inline void fillBox(cairo_t* cr, int x, int y, int width, int height, double opacity,
                    const std::vector<DamageRect>* within) {
  if (!within) {
    cairo_rectangle(cr, x, y, width, height);
  } else {
    bool any = false;
    for (const auto& r : *within) {
      const int x0 = std::max(x, r.x), y0 = std::max(y, r.y);
      const int x1 = std::min(x + width, r.x + r.width), y1 = std::min(y + height, r.y + r.height);
      if (x1 <= x0 || y1 <= y0) continue;
      cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
      any = true;
    }
    if (!any) return;
  }
  fillWithOpacity(cr, opacity);
}

}  // namespace rt
