#pragma once
// Paints the current source through the current path at an opacity: a plain fill when opaque,
// else the path as a clip for a paint with that alpha (cairo has no fill with alpha).
#include <cairo.h>

namespace rt {

inline void fillWithOpacity(cairo_t* cr, double opacity) {
  if (opacity >= 1) {
    cairo_fill(cr);
    return;
  }
  cairo_save(cr);
  cairo_clip(cr);
  cairo_paint_with_alpha(cr, opacity);
  cairo_restore(cr);
}

}  // namespace rt
