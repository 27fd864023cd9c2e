/*
 * Reads library XML files into gradients, clip timelines and button classes stored in the reader's
 * library. Each source is parsed into its own document, and those that parse go through three
 * passes: gradients are collected from all of them, then gradient references are resolved, then
 * clips and buttons are built. A class's content goes down through layers and keys to drawings,
 * placed clips and texts, each of which becomes a timeline object with a factory that makes the
 * display object when called. Problems are appended to a shared error list with file, line and
 * element, and reading goes on, usually with a default value or without the faulty element.
 */
#include "platform/library/ClipFileReader.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <pugixml.hpp>

#include "platform/display/Shape.hpp"
#include "platform/display/TextField.hpp"
#include "platform/library/SvgSyntax.hpp"

namespace rt {

namespace {

// Decides which elements readContent and readDrawing accept. A shape added here also needs a
// branch in readDrawing; without one its path stays empty and the element vanishes with no error.
bool isDrawingElement(std::string_view n) {
  return n == "g" || n == "rect" || n == "circle" || n == "ellipse" || n == "line" || n == "polyline" ||
         n == "polygon" || n == "path";
}

bool isGradientElement(std::string_view n) { return n == "linearGradient" || n == "radialGradient"; }

// These names may be written as plain attributes. A property added here also needs a branch in
// applyStyle, which otherwise reports it as unsupported.
bool isStyleProperty(std::string_view n) {
  static const char* const NAMES[] = {
      "fill",           "fill-opacity",    "fill-rule",         "stroke", "stroke-width", "stroke-opacity",
      "stroke-linecap", "stroke-linejoin", "stroke-miterlimit", "opacity"};
  return std::any_of(std::begin(NAMES), std::end(NAMES), [&](const char* s) { return n == s; });
}

// Attributes from editors (inkscape:label, sodipodi:...) and ids are ignored.
bool isIgnoredAttribute(std::string_view n) {
  // The xlink:href exception matters because that attribute carries a gradient reference. It has
  // to pass the caller's list of allowed names, so on a rect, for example, it is reported.
  return n == "id" || (n.find(':') != std::string_view::npos && n != "xlink:href");
}

// Paint and line settings as they are inherited down a drawing.
struct Style {
  // While this is set, the colour and gradient below are left as they were inherited but are not
  // used. A descendant with a valid fill of its own clears it again, and strokeNone works the same
  // way.
  bool fillNone = false;
  // The defaults are the initial values of SVG: a shape with no styling is filled, has no stroke,
  // and would use width 1 and miter limit 4 if a stroke colour were given.
  std::optional<std::uint32_t> fillColor = 0u;
  std::shared_ptr<const Gradient> fillGradient;
  double fillOpacity = 1;
  FillRule fillRule = FillRule::NonZero;
  bool strokeNone = true;
  std::uint32_t strokeColor = 0;
  std::shared_ptr<const Gradient> strokeGradient;
  double strokeWidth = 1;
  double strokeOpacity = 1;
  LineCap cap = LineCap::Butt;
  LineJoin join = LineJoin::Miter;
  double miterLimit = 4;
  double opacity = 1;  // group opacities multiplied down
};

}  // namespace

// The state of one source file during a read. It holds references to the reader and the source, so
// both must outlive it, and its xml tree must stay alive through all passes because pendingHrefs
// keeps node handles into it.
struct ClipFileReader::Document {
  // Bounds the recursion of readDrawing. The outermost drawing element has depth 0, so a shape
  // inside 64 groups is still read, while one inside 65 is reported and dropped.
  static constexpr int MAX_GROUP_DEPTH = 64;
  ClipFileReader& reader;
  const Source& source;
  pugi::xml_document xml;
  std::vector<std::size_t> lineStarts;
  bool parsed = false;

  Document(ClipFileReader& r, const Source& s) : reader(r), source(s) {
    lineStarts.push_back(0);
    for (std::size_t i = 0; i < s.text.size(); ++i)
      if (s.text[i] == '\n') lineStarts.push_back(i + 1);
  }

  int lineOf(std::ptrdiff_t offset) const {
    if (offset < 0) return 0;
    auto it = std::upper_bound(lineStarts.begin(), lineStarts.end(), static_cast<std::size_t>(offset));
    return static_cast<int>(it - lineStarts.begin());
  }
  int lineOf(const pugi::xml_node& node) const { return lineOf(node.offset_debug()); }

  void error(const pugi::xml_node& node, const std::string& message) {
    reader.errors_.push_back({source.file, lineOf(node), node.name(), message});
  }

  // Returns false when the file is not well-formed XML or has another root element. The error is
  // already recorded by then, and read() leaves the document out of the later passes.
  bool parse() {
    // No DOCTYPE processing: pugixml never expands external entities.
    auto result = xml.load_buffer(source.text.data(), source.text.size(),
                                  pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    if (!result) {
      reader.errors_.push_back(
          {source.file, lineOf(result.offset), "", std::string("XML: ") + result.description()});
      return false;
    }
    auto root = xml.document_element();
    if (std::strcmp(root.name(), "library") != 0) {
      error(root, "the root element must be <library>");
      return false;
    }
    parsed = true;
    return true;
  }

  // --- attribute helpers ---
  std::optional<double> number(const pugi::xml_node& node, const char* attr, std::optional<double> fallback) {
    auto a = node.attribute(attr);
    if (!a) return fallback;
    auto v = svg::parseNumber(a.value());
    if (!v) {
      error(node, std::string("bad number in ") + attr + "=\"" + a.value() + "\"");
      return fallback;
    }
    return v;
  }
  double num(const pugi::xml_node& node, const char* attr, double fallback) {
    return number(node, attr, fallback).value_or(fallback);
  }
  // Returns nullopt for a missing or a bad value, so each caller sets its own default with
  // value_or: true for visible and mouse, false for the others.
  std::optional<bool> boolean(const pugi::xml_node& node, const char* attr) {
    auto a = node.attribute(attr);
    if (!a) return std::nullopt;
    std::string_view v = a.value();
    if (v == "true" || v == "1") return true;
    if (v == "false" || v == "0") return false;
    error(node, std::string("expected true or false in ") + attr + "=\"" + a.value() + "\"");
    return std::nullopt;
  }
  // Returns 0 as the mark for a missing or bad frame, after reporting it. Real frames start at 1,
  // so callers can test for a result above 0.
  int frameNumber(const pugi::xml_node& node, const char* attr = "frame") {
    auto a = node.attribute(attr);
    if (!a) {
      error(node, std::string("missing ") + attr + "=\"...\"");
      return 0;
    }
    auto v = svg::parseNumber(a.value());
    // The range is checked before the cast, so the value fits an int. Comparing with the floor
    // refuses fractions: 3 passes and 2.5 does not.
    if (!v || *v < 1 || *v > 1000000 || *v != std::floor(*v)) {
      error(node, std::string("expected a frame number from 1 in ") + attr + "=\"" + a.value() + "\"");
      return 0;
    }
    return static_cast<int>(*v);
  }
  bool checkAttributes(const pugi::xml_node& node, std::initializer_list<const char*> allowed) {
    bool ok = true;
    for (auto a : node.attributes()) {
      std::string_view n = a.name();
      if (isIgnoredAttribute(n)) continue;
      if (std::any_of(allowed.begin(), allowed.end(), [&](const char* s) { return n == s; })) continue;
      error(node, "unsupported attribute " + std::string(n));
      ok = false;
    }
    return ok;
  }

  // --- gradients ---
  void readGradients(const pugi::xml_node& node) {
    for (auto child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      if (isGradientElement(child.name()))
        readGradient(child);
      else
        readGradients(child);
    }
  }

  struct PendingGradient {
    std::shared_ptr<Gradient> gradient;
    std::string href;
  };
  // References wait here until each file's gradients are known, so a gradient may point to one
  // further down or in another file. The node is kept for the line number of a later error.
  std::vector<std::pair<PendingGradient, pugi::xml_node>> pendingHrefs;

  // Only a missing id stops the reading early. Other bad values are reported and leave the
  // gradient with its default for that setting, so shapes that refer to it still find it.
  void readGradient(const pugi::xml_node& node) {
    bool radial = std::strcmp(node.name(), "radialGradient") == 0;
    if (radial)
      checkAttributes(node, {"cx", "cy", "r", "fx", "fy", "gradientUnits", "gradientTransform",
                             "spreadMethod", "href", "xlink:href"});
    else
      checkAttributes(node, {"x1", "y1", "x2", "y2", "gradientUnits", "gradientTransform", "spreadMethod",
                             "href", "xlink:href"});
    std::string id = node.attribute("id").value();
    if (id.empty()) {
      error(node, "a gradient needs an id");
      return;
    }
    auto g = std::make_shared<Gradient>();
    g->id = id;
    g->type = radial ? Gradient::Type::Radial : Gradient::Type::Linear;
    std::string_view units = node.attribute("gradientUnits").value();
    if (units == "userSpaceOnUse")
      g->units = Gradient::Units::UserSpace;
    else if (!units.empty() && units != "objectBoundingBox")
      error(node, "unsupported gradientUnits=\"" + std::string(units) + "\"");
    std::string_view spread = node.attribute("spreadMethod").value();
    if (spread == "reflect")
      g->spread = Gradient::Spread::Reflect;
    else if (spread == "repeat")
      g->spread = Gradient::Spread::Repeat;
    else if (!spread.empty() && spread != "pad")
      error(node, "unsupported spreadMethod=\"" + std::string(spread) + "\"");
    if (auto t = node.attribute("gradientTransform")) {
      auto m = svg::parseTransform(t.value());
      if (!m)
        error(node, "bad gradientTransform=\"" + std::string(t.value()) + "\"");
      else
        g->matrix = *m;
    }
    // Reads a coordinate as a number or a percentage, and gives the default if it is missing or
    // bad.
    auto coord = [&](const char* attr, double fallback) {
      auto a = node.attribute(attr);
      if (!a) return fallback;
      auto v = svg::parseNumberOrPercent(a.value());
      if (!v) {
        error(node, std::string("bad number in ") + attr + "=\"" + a.value() + "\"");
        return fallback;
      }
      return *v;
    };
    if (radial) {
      g->cx = coord("cx", 0.5);
      g->cy = coord("cy", 0.5);
      g->r = coord("r", 0.5);
      // The focal point defaults to the centre, so cx and cy must be read before fx and fy. With
      // cx="0.3" and no fx, the focus is also at 0.3.
      g->fx = coord("fx", g->cx);
      g->fy = coord("fy", g->cy);
    } else {
      g->x1 = coord("x1", 0);
      g->y1 = coord("y1", 0);
      g->x2 = coord("x2", 1);
      g->y2 = coord("y2", 0);
    }
    for (auto stop : node.children()) {
      if (stop.type() != pugi::node_element) continue;
      if (std::strcmp(stop.name(), "stop") != 0) {
        error(stop, "only <stop> may stand in a gradient");
        continue;
      }
      readStop(stop, *g);
    }
    std::string href =
        node.attribute("href") ? node.attribute("href").value() : node.attribute("xlink:href").value();
    if (!href.empty()) {
      if (href[0] != '#') error(node, "a gradient's href must be #id");
      pendingHrefs.push_back({{g, href.substr(1)}, node});
    }
    // The first gradient with an id wins, in the order of the sources and then of the document. A
    // later one is reported with the place of the first and is not registered.
    if (reader.lib_.gradients.count(id)) {
      auto& [f, l] = reader.lib_.gradientSources[id];
      error(node, "gradient id \"" + id + "\" is already used at " + f + ":" + std::to_string(l));
      return;
    }
    reader.lib_.gradients[id] = g;
    reader.lib_.gradientSources[id] = {source.file, lineOf(node)};
  }

  void readStop(const pugi::xml_node& stop, Gradient& g) {
    checkAttributes(stop, {"offset", "stop-color", "stop-opacity", "style"});
    GradientStop s;
    if (auto a = stop.attribute("offset")) {
      auto v = svg::parseNumberOrPercent(a.value());
      if (!v)
        error(stop, "bad offset=\"" + std::string(a.value()) + "\"");
      else
        s.offset = std::clamp(*v, 0.0, 1.0);
    }
    // Attributes go in first and the style text is laid over them, so stop-color in style="..."
    // beats the attribute of that name. Attributes outside the allowed list were reported above,
    // so the unsupported branch below is reached only through style.
    std::map<std::string, std::string> props;
    for (const char* n : {"stop-color", "stop-opacity"})
      if (auto a = stop.attribute(n)) props[n] = a.value();
    parseStyleAttribute(stop, props);
    for (auto& [k, v] : props) {
      if (k == "stop-color") {
        auto c = svg::parseColor(v);
        if (!c)
          error(stop, "bad colour \"" + v + "\"");
        else
          s.color = *c;
      } else if (k == "stop-opacity") {
        auto o = svg::parseNumber(v);
        if (!o)
          error(stop, "bad stop-opacity \"" + v + "\"");
        else
          s.opacity = std::clamp(*o, 0.0, 1.0);
      } else {
        error(stop, "unsupported style property " + k);
      }
    }
    // Offsets never go back, as SVG has it.
    if (!g.stops.empty()) s.offset = std::max(s.offset, g.stops.back().offset);
    g.stops.push_back(s);
  }

  // Must run after readGradients has finished for all documents, or references to later files
  // would be reported as unknown.
  void resolveHrefs() {
    for (auto& [pending, node] : pendingHrefs) {
      auto it = reader.lib_.gradients.find(pending.href);
      if (it == reader.lib_.gradients.end()) {
        error(node, "unknown gradient #" + pending.href);
        continue;
      }
      // Only the stops are taken over, and only by a gradient with none of its own. Coordinates,
      // units, spread and matrix stay as that gradient set them.
      if (pending.gradient->stops.empty()) pending.gradient->stops = it->second->stops;
    }
  }

  // "a: b; c: d" into props (overriding the attributes).
  void parseStyleAttribute(const pugi::xml_node& node, std::map<std::string, std::string>& props) {
    std::string_view style = node.attribute("style").value();
    // Cuts off one item up to the next semicolon each time round. Empty items, such as the one in
    // "fill:red;;opacity:1", are skipped, an item without a colon is reported, and the last of
    // several equal names wins.
    while (!style.empty()) {
      auto semi = style.find(';');
      auto item = svg::trim(style.substr(0, semi));
      style = semi == std::string_view::npos ? std::string_view() : style.substr(semi + 1);
      if (item.empty()) continue;
      auto colon = item.find(':');
      if (colon == std::string_view::npos) {
        error(node, "bad style \"" + std::string(item) + "\"");
        continue;
      }
      props[std::string(svg::trim(item.substr(0, colon)))] = std::string(svg::trim(item.substr(colon + 1)));
    }
  }

  // --- drawings ---
  bool paint(const pugi::xml_node& node, const std::string& value, bool& none,
             std::optional<std::uint32_t>* color, std::uint32_t* plainColor,
             std::shared_ptr<const Gradient>& gradient) {
    if (value == "none" || value == "transparent") {
      none = true;
      return true;
    }
    if (value.rfind("url(", 0) == 0) {
      auto close = value.find(')');
      // For "url(#sky)" the closing bracket is at index 8, so 4 characters from index 4 give
      // "#sky". Without a bracket the rest of the value is taken, and text after the bracket is
      // ignored.
      std::string ref = value.substr(4, close == std::string::npos ? std::string::npos : close - 4);
      ref = std::string(svg::trim(ref));
      if (ref.empty() || ref[0] != '#') {
        error(node, "bad paint \"" + value + "\"");
        return false;
      }
      auto it = reader.lib_.gradients.find(ref.substr(1));
      if (it == reader.lib_.gradients.end()) {
        error(node, "unknown gradient " + ref);
        return false;
      }
      none = false;
      gradient = it->second;
      return true;
    }
    auto c = svg::parseColor(value);
    if (!c) {
      error(node, "bad colour \"" + value + "\"");
      return false;
    }
    none = false;
    // A plain colour has to drop the inherited gradient. Otherwise a red shape in a group with a
    // gradient fill would still carry that gradient into its item.
    gradient.reset();
    if (color) *color = *c;
    if (plainColor) *plainColor = *c;
    return true;
  }

  // Takes the inherited style by value and returns the changed copy, so siblings don't see each
  // other's settings. The properties are handled in the alphabetical order of the map, which is
  // harmless because each one sets different fields.
  Style applyStyle(const pugi::xml_node& node, Style style) {
    std::map<std::string, std::string> props;
    for (auto a : node.attributes())
      if (isStyleProperty(a.name())) props[a.name()] = a.value();
    parseStyleAttribute(node, props);
    style.opacity = style.opacity;  // the element's own opacity is applied below
    for (auto& [k, v] : props) {
      // Clamps a good number into the range and leaves the target alone on a bad one, so the
      // inherited value stays. A fill-opacity of 1.7 becomes 1.
      auto numberOf = [&](double& out, double lo, double hi) {
        auto n = svg::parseNumber(v);
        if (!n)
          error(node, "bad number in " + k + "=\"" + v + "\"");
        else
          out = std::clamp(*n, lo, hi);
      };
      if (k == "fill") {
        paint(node, v, style.fillNone, &style.fillColor, nullptr, style.fillGradient);
      } else if (k == "stroke") {
        paint(node, v, style.strokeNone, nullptr, &style.strokeColor, style.strokeGradient);
      } else if (k == "fill-opacity") {
        numberOf(style.fillOpacity, 0, 1);
      } else if (k == "stroke-opacity") {
        numberOf(style.strokeOpacity, 0, 1);
      } else if (k == "stroke-width") {
        numberOf(style.strokeWidth, 0, 1e9);
      } else if (k == "stroke-miterlimit") {
        numberOf(style.miterLimit, 1, 1e9);
      } else if (k == "opacity") {
        double o = 1;
        numberOf(o, 0, 1);
        // Opacity multiplies where the other properties replace: a shape with 0.5 in a group with
        // 0.5 gets 0.25. A bad value leaves o at 1 and so changes nothing.
        style.opacity *= o;
      } else if (k == "fill-rule") {
        if (v == "evenodd")
          style.fillRule = FillRule::EvenOdd;
        else if (v == "nonzero")
          style.fillRule = FillRule::NonZero;
        else
          error(node, "bad fill-rule=\"" + v + "\"");
      } else if (k == "stroke-linecap") {
        if (v == "butt")
          style.cap = LineCap::Butt;
        else if (v == "round")
          style.cap = LineCap::Round;
        else if (v == "square")
          style.cap = LineCap::Square;
        else
          error(node, "bad stroke-linecap=\"" + v + "\"");
      } else if (k == "stroke-linejoin") {
        if (v == "miter")
          style.join = LineJoin::Miter;
        else if (v == "round")
          style.join = LineJoin::Round;
        else if (v == "bevel")
          style.join = LineJoin::Bevel;
        else
          error(node, "bad stroke-linejoin=\"" + v + "\"");
      } else {
        error(node, "unsupported style property " + k);
      }
    }
    return style;
  }

  // Combines the element's transform with that of its parents. A bad transform is reported and the
  // element is still drawn, with its parents' transform alone.
  Matrix elementTransform(const pugi::xml_node& node, const Matrix& outer) {
    auto t = node.attribute("transform");
    if (!t) return outer;
    auto m = svg::parseTransform(t.value());
    if (!m) {
      error(node, "bad transform=\"" + std::string(t.value()) + "\"");
      return outer;
    }
    // The outer matrix stays on the left, so nested groups multiply from the outermost to the
    // innermost. Matrix products depend on order, so swapping the two would misplace shapes under
    // a moved and scaled group.
    return outer * *m;
  }

  // Like checkAttributes, but also lets through what applyStyle and elementTransform read, so
  // callers list only the geometry of their shape.
  void checkDrawingAttributes(const pugi::xml_node& node, std::initializer_list<const char*> geometry) {
    for (auto a : node.attributes()) {
      std::string_view n = a.name();
      if (isIgnoredAttribute(n) || isStyleProperty(n) || n == "style" || n == "transform") continue;
      if (std::any_of(geometry.begin(), geometry.end(), [&](const char* s) { return n == s; })) continue;
      error(node, "unsupported attribute " + std::string(n));
    }
  }

  // Turns a finished path and the resolved style into one item. The item is added even if it ends
  // up with neither fill nor stroke.
  void addItem(Graphics::Items& items, Path path, const Matrix& m, const Style& s, bool fillable) {
    ShapeItem item;
    item.path = std::move(path);
    item.transform = m;
    item.opacity = s.opacity;
    if (fillable && !s.fillNone) {
      FillStyle f;
      f.rule = s.fillRule;
      f.paint.opacity = s.fillOpacity;
      f.paint.gradient = s.fillGradient;
      f.paint.color = s.fillColor.value_or(0);
      item.fill = f;
    }
    // A stroke of width 0 is left out altogether, so the item has none.
    if (!s.strokeNone && s.strokeWidth > 0) {
      StrokeStyle st;
      st.width = s.strokeWidth;
      st.cap = s.cap;
      st.join = s.join;
      st.miterLimit = s.miterLimit;
      st.paint.opacity = s.strokeOpacity;
      st.paint.gradient = s.strokeGradient;
      st.paint.color = s.strokeColor;
      item.stroke = st;
    }
    items.push_back(std::move(item));
  }

  // One drawing element (and a g's children) into items.
  void readDrawing(const pugi::xml_node& node, const Style& inherited, const Matrix& outer,
                   Graphics::Items& items, int depth = 0) {
    std::string_view n = node.name();
    if (depth > MAX_GROUP_DEPTH) {
      error(node, "groups nested deeper than " + std::to_string(MAX_GROUP_DEPTH));
      return;
    }
    // Style and transform are resolved before the kind of element is known, since a group passes
    // both results on to its children and a shape uses them itself.
    Style s = applyStyle(node, inherited);
    Matrix m = elementTransform(node, outer);
    Path path;
    if (n == "g") {
      checkDrawingAttributes(node, {});
      for (auto child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        std::string_view cn = child.name();
        // Children are appended to the same list in document order. The group itself leaves no
        // item behind: its style and matrix live on only in the items of its shapes.
        if (isDrawingElement(cn))
          readDrawing(child, s, m, items, depth + 1);
        else if (cn == "defs")
          continue;
        else if (cn == "place" || cn == "text")
          error(child, "<" + std::string(cn) + "> must stand in a clip, a key or a button state, not in <g>");
        else
          error(child, "unsupported element");
      }
      return;
    }
    if (n == "rect") {
      checkDrawingAttributes(node, {"x", "y", "width", "height", "rx", "ry"});
      double w = num(node, "width", 0), h = num(node, "height", 0);
      auto rx = number(node, "rx", std::nullopt), ry = number(node, "ry", std::nullopt);
      if (w < 0 || h < 0) error(node, "negative width or height");
      // A size of 0 draws nothing and is no error, while a negative one was reported just above. A
      // missing or bad width falls back to 0 and ends here too.
      if (w <= 0 || h <= 0) return;
      // A corner radius that is missing takes the value of the other one: rx="4" alone gives 4 and
      // 4, and with neither the corners are square.
      double rxv = rx.value_or(ry.value_or(0)), ryv = ry.value_or(rx.value_or(0));
      path.addRoundRect(num(node, "x", 0), num(node, "y", 0), w, h, rxv, ryv);
    } else if (n == "circle") {
      checkDrawingAttributes(node, {"cx", "cy", "r"});
      double r = num(node, "r", 0);
      if (r < 0) error(node, "negative radius");
      if (r <= 0) return;
      path.addEllipse(num(node, "cx", 0), num(node, "cy", 0), r, r);
    } else if (n == "ellipse") {
      checkDrawingAttributes(node, {"cx", "cy", "rx", "ry"});
      double rx = num(node, "rx", 0), ry = num(node, "ry", 0);
      if (rx < 0 || ry < 0) error(node, "negative radius");
      if (rx <= 0 || ry <= 0) return;
      path.addEllipse(num(node, "cx", 0), num(node, "cy", 0), rx, ry);
    } else if (n == "line") {
      checkDrawingAttributes(node, {"x1", "y1", "x2", "y2"});
      path.moveTo(num(node, "x1", 0), num(node, "y1", 0));
      path.lineTo(num(node, "x2", 0), num(node, "y2", 0));
      // A line has no area, so it is added as not fillable and the inherited fill is ignored.
      // Without a stroke it shows nothing.
      addItem(items, std::move(path), m, s, false);
      return;
    } else if (n == "polyline" || n == "polygon") {
      checkDrawingAttributes(node, {"points"});
      auto pts = svg::parseNumberList(node.attribute("points").value());
      if (!pts || pts->size() % 2 != 0) {
        error(node, "points must be pairs of numbers");
        return;
      }
      // The test is written as i + 1 < size because size - 1 would wrap round for an empty list.
      for (std::size_t i = 0; i + 1 < pts->size(); i += 2) {
        if (i == 0)
          path.moveTo((*pts)[0], (*pts)[1]);
        else
          path.lineTo((*pts)[i], (*pts)[i + 1]);
      }
      if (n == "polygon") path.close();
    } else if (n == "path") {
      checkDrawingAttributes(node, {"d"});
      std::string message;
      // A path with bad data is dropped whole, and the parser's own message becomes the error
      // text.
      if (!svg::parsePathData(node.attribute("d").value(), path, message)) {
        error(node, message);
        return;
      }
    }
    if (!path.empty()) addItem(items, std::move(path), m, s, true);
  }

  // --- timeline content ---
  struct Owner {
    std::string className;
  };

  // Builds the object for a placed clip. Reading goes on after a bad attribute, so one pass
  // reports all the problems of the element.
  TimelineObject readPlace(const pugi::xml_node& node, const std::string& owner) {
    checkAttributes(node, {"class", "name", "x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha",
                           "visible", "tint", "tintAmount", "blend", "mouse", "frame", "stopped"});
    TimelineObject o;
    o.kind = TimelineObject::Kind::Clip;
    o.className = node.attribute("class").value();
    o.name = node.attribute("name").value();
    o.line = lineOf(node);
    if (o.className.empty()) error(node, "a <place> needs class=\"...\"");
    o.look.x = num(node, "x", 0);
    o.look.y = num(node, "y", 0);
    double scale = num(node, "scale", 1);
    // scale serves as the default for both axes, so scale="2" scaleX="3" gives 3 across and 2
    // down.
    o.look.scaleX = num(node, "scaleX", scale);
    o.look.scaleY = num(node, "scaleY", scale);
    o.look.rotation = num(node, "rotation", 0);
    o.look.alpha = num(node, "alpha", 1);
    if (auto tint = node.attribute("tint")) {
      auto c = svg::parseColor(tint.value());
      if (!c)
        error(node, "bad tint=\"" + std::string(tint.value()) + "\" (expected #rrggbb)");
      else
        o.look.colorTransform = ColorTransform::tint(*c, std::clamp(num(node, "tintAmount", 1), 0.0, 1.0));
    } else if (node.attribute("tintAmount")) {
      error(node, "tintAmount needs a tint");
    }
    if (auto blend = node.attribute("blend")) {
      auto b = blendModeFromName(blend.value());
      if (!b)
        error(node, "unknown blend=\"" + std::string(blend.value()) + "\"");
      else
        o.blendMode = *b;
    }
    o.visible = boolean(node, "visible").value_or(true);
    o.mouseEnabled = boolean(node, "mouse").value_or(true);
    o.stopped = boolean(node, "stopped").value_or(false);
    if (node.attribute("frame")) o.frame = frameNumber(node);
    // The library owns the timelines, and these own the create functions, so a shared pointer here
    // would form a cycle that is never freed. shared_from_this needs the library to be held by a
    // shared_ptr already when reading starts.
    std::weak_ptr<const ClipLibrary::Impl> lib = reader.lib_.shared_from_this();
    std::string cls = o.className;
    // The class is looked up by name only when the object is made, so a clip may place a class
    // defined later or in another file. It returns null if the library is gone by then.
    o.create = [lib, cls]() -> std::shared_ptr<DisplayObject> {
      auto l = lib.lock();
      return l ? l->create(cls) : nullptr;
    };
    reader.lib_.places.push_back({o.className, owner, source.file, o.line});
    return o;
  }

  TimelineObject readText(const pugi::xml_node& node) {
    checkAttributes(node, {"name", "x", "y", "width", "height", "size", "bold", "italic", "color", "align",
                           "font", "alpha", "rotation", "leading", "multiline", "wrap"});
    TimelineObject o;
    o.kind = TimelineObject::Kind::Text;
    o.name = node.attribute("name").value();
    o.line = lineOf(node);
    o.look.x = num(node, "x", 0);
    o.look.y = num(node, "y", 0);
    o.look.alpha = num(node, "alpha", 1);
    o.look.rotation = num(node, "rotation", 0);
    TextFormat f;
    f.size = num(node, "size", 12);
    f.bold = boolean(node, "bold").value_or(false);
    f.italic = boolean(node, "italic").value_or(false);
    f.leading = num(node, "leading", 0);
    if (auto a = node.attribute("font")) f.font = a.value();
    if (auto a = node.attribute("color")) {
      auto c = svg::parseColor(a.value());
      if (!c)
        error(node, "bad color=\"" + std::string(a.value()) + "\"");
      else
        f.color = *c;
    }
    std::string_view align = node.attribute("align").value();
    if (align == "center")
      f.align = TextAlign::Center;
    else if (align == "right")
      f.align = TextAlign::Right;
    else if (!align.empty() && align != "left")
      error(node, "align must be left, center or right");
    // The default height follows the font size, so size must be read first: size 12 gives 12 * 1.2
    // + 4 = 18.4.
    double w = num(node, "width", 100), h = num(node, "height", f.size * 1.2 + 4);
    bool multiline = boolean(node, "multiline").value_or(false);
    bool wrap = boolean(node, "wrap").value_or(false);
    // Trimming removes the line breaks and indentation between the tags and the words, which would
    // otherwise show up in the field.
    std::string text = std::string(svg::trim(node.child_value()));
    // Only a text with a name takes mouse input; an unnamed one is treated as a fixed caption.
    bool dynamic = !o.name.empty();
    o.mouseEnabled = dynamic;
    // Captures copies of all settings, so it still works after the XML document is gone. Each call
    // makes a new field.
    o.create = [f, w, h, multiline, wrap, text]() -> std::shared_ptr<DisplayObject> {
      auto t = std::make_shared<TextField>(w, h);
      t->setFormat(f);
      t->setMultiline(multiline);
      t->setWordWrap(wrap);
      t->setText(text);
      return t;
    };
    return o;
  }

  // The children of a key (or of a one-frame clip, or a button state) into objects.
  void readContent(const pugi::xml_node& parent, std::vector<TimelineObject>& objects,
                   const std::string& owner, std::initializer_list<const char*> skip) {
    std::shared_ptr<Graphics::Items> drawing;
    auto flush = [&]() {
      if (!drawing) return;
      // A run can come out empty, for instance when its only shape is a rect of width 0. Then no
      // object is made.
      if (!drawing->empty()) {
        TimelineObject o;
        o.kind = TimelineObject::Kind::Drawing;
        // The address serves as the identity of the drawing. It stays valid and unique as long as
        // the create function below holds the items.
        o.drawingId = drawing.get();
        // All shapes made from this object share one list of items, so it is captured as const and
        // must not change after this point.
        std::shared_ptr<const Graphics::Items> items = drawing;
        o.create = [items]() -> std::shared_ptr<DisplayObject> {
          return std::make_shared<Shape>(Graphics(items));
        };
        objects.push_back(std::move(o));
      }
      drawing.reset();
    };
    for (auto child : parent.children()) {
      if (child.type() != pugi::node_element) continue;
      std::string_view n = child.name();
      if (std::any_of(skip.begin(), skip.end(), [&](const char* s) { return n == s; })) continue;
      if (isDrawingElement(n)) {
        if (!drawing) drawing = std::make_shared<Graphics::Items>();
        // Each top-level shape starts from a default style and matrix, so nothing carries over
        // from the shape before it.
        readDrawing(child, Style(), Matrix(), *drawing);
      } else if (n == "place") {
        flush();
        objects.push_back(readPlace(child, owner));
      } else if (n == "text") {
        flush();
        objects.push_back(readText(child));
      } else if (n == "defs") {
        continue;
      } else {
        error(child, "unsupported element");
      }
    }
    // Closes the run that is still open when the content ends with a drawing; without it that
    // drawing would be lost.
    flush();
  }

  void readClip(const pugi::xml_node& node) {
    checkAttributes(node, {"class", "base", "frames"});
    std::string cls = node.attribute("class").value();
    if (cls.empty()) {
      error(node, "a <clip> needs class=\"...\"");
      return;
    }
    // Checked before any content is read, so a duplicate clip gives one error and leaves no trace
    // in the library.
    if (!claimClassName(node, cls)) return;
    auto t = std::make_shared<Timeline>();
    t->className = cls;
    t->file = source.file;
    t->line = lineOf(node);
    // Looks ahead for a layer before the main loop, because content standing in front of the first
    // <layer> must be reported as well.
    bool layered = false;
    for (auto child : node.children())
      if (child.type() == pugi::node_element && std::strcmp(child.name(), "layer") == 0) layered = true;
    for (auto child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      std::string_view n = child.name();
      if (n == "label") {
        checkAttributes(child, {"frame", "name"});
        std::string name = child.attribute("name").value();
        if (name.empty()) error(child, "a <label> needs name=\"...\"");
        int f = frameNumber(child);
        // A bad frame has already been reported by frameNumber and a missing name just above, so
        // such a label is dropped here without another error.
        if (f > 0 && !name.empty()) {
          if (t->frameOfLabel(name))
            error(child, "label \"" + name + "\" is already used in this clip");
          else
            t->labels.push_back({name, f});
        }
      } else if (n == "stop") {
        checkAttributes(child, {"frame"});
        if (int f = frameNumber(child); f > 0) t->stopFrames.insert(f);
      } else if (n == "layer") {
        t->layers.push_back(readLayer(child, cls));
      } else if (layered && (isDrawingElement(n) || n == "place" || n == "text")) {
        error(child, "a clip with layers keeps its content inside <layer><key>");
      }
    }
    // A clip without layers gets a single layer with one key at frame 1 that holds all its
    // content. The names passed as skip belong to the loop above.
    if (!layered) {
      TimelineLayer layer;
      Keyframe key;
      key.frame = 1;
      readContent(node, key.objects, cls, {"label", "stop", "layer"});
      layer.keyframes.push_back(std::move(key));
      t->layers.push_back(std::move(layer));
    }
    // Labels may be written in any order and are sorted by frame here. The stable sort keeps
    // labels on the same frame in document order.
    std::stable_sort(t->labels.begin(), t->labels.end(),
                     [](const FrameLabel& a, const FrameLabel& b) { return a.frame < b.frame; });
    t->computeTotalFrames();
    // frames can only lengthen a clip: if the computed length is 10, "24" gives 24 and "5" leaves
    // 10. A bad value counts as 0 and so changes nothing.
    if (node.attribute("frames")) t->totalFrames = std::max(t->totalFrames, frameNumber(node, "frames"));
    // The base is kept as a name and isn't looked up here, so it may be a class that is read
    // later.
    std::string base = node.attribute("base").value();
    reader.lib_.clips[cls] = {t, base};
  }

  TimelineLayer readLayer(const pugi::xml_node& node, const std::string& owner) {
    checkAttributes(node, {"name"});
    TimelineLayer layer;
    for (auto child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      if (std::strcmp(child.name(), "key") != 0) {
        error(child, "a <layer> holds only <key> elements");
        continue;
      }
      checkAttributes(child, {"frame", "tween", "ease"});
      Keyframe key;
      key.frame = frameNumber(child);
      // frameNumber has already reported the problem, so the key is left out with its content and
      // the remaining keys are still read.
      if (key.frame <= 0) continue;
      // Keeps the keys strictly rising, which also rules out two keys on one frame. After keys at
      // 1 and 10, another at 10 or 5 is reported and its content is not read.
      if (!layer.keyframes.empty() && key.frame <= layer.keyframes.back().frame) {
        error(child, "keys of a layer must have rising frame numbers");
        continue;
      }
      std::string_view tween = child.attribute("tween").value();
      if (tween == "motion")
        key.motionTween = true;
      else if (!tween.empty() && tween != "none")
        error(child, "tween must be \"motion\"");
      if (auto ease = child.attribute("ease")) {
        auto e = easeByName(ease.value());
        if (!e)
          error(child, "unknown ease=\"" + std::string(ease.value()) + "\"");
        else
          key.ease = *e;
      }
      readContent(child, key.objects, owner, {});
      layer.keyframes.push_back(std::move(key));
    }
    return layer;
  }

  // Reads each state of a button into a small timeline of its own, with one layer and one key.
  // States that are absent stay null, and only a missing <up> is an error.
  void readButton(const pugi::xml_node& node) {
    checkAttributes(node, {"class"});
    std::string cls = node.attribute("class").value();
    if (cls.empty()) {
      error(node, "a <button> needs class=\"...\"");
      return;
    }
    if (!claimClassName(node, cls)) return;
    ClipLibrary::Impl::ButtonClass b;
    b.file = source.file;
    b.line = lineOf(node);
    for (auto child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      std::string_view n = child.name();
      // Points at the field that belongs to the element's name, so the code below serves all four
      // states. Null marks an unknown element.
      std::shared_ptr<const Timeline>* slot = n == "up"     ? &b.up
                                              : n == "over" ? &b.over
                                              : n == "down" ? &b.down
                                              : n == "hit"  ? &b.hit
                                                            : nullptr;
      if (!slot) {
        error(child, "a <button> holds <up>, <over>, <down> and <hit>");
        continue;
      }
      checkAttributes(child, {});
      auto t = std::make_shared<Timeline>();
      // The state's timeline is named after the class and the state, such as "Play.up" for a
      // button Play. Clips placed in it are recorded under the plain class name.
      t->className = cls + "." + std::string(n);
      t->file = source.file;
      t->line = lineOf(child);
      TimelineLayer layer;
      Keyframe key;
      readContent(child, key.objects, cls, {});
      layer.keyframes.push_back(std::move(key));
      t->layers.push_back(std::move(layer));
      *slot = t;
    }
    if (!b.up) error(node, "a <button> needs an <up> state");
    // Registered even without an <up> state, so the name counts as taken and a later class can't
    // claim it.
    reader.lib_.buttons[cls] = std::move(b);
  }

  // Clips and buttons share one set of names, so both tables are searched. It only checks: the
  // caller adds the entry once the class is read, and the first definition wins across all files.
  bool claimClassName(const pugi::xml_node& node, const std::string& cls) {
    auto clip = reader.lib_.clips.find(cls);
    if (clip != reader.lib_.clips.end()) {
      error(node, "class \"" + cls + "\" is already defined at " + clip->second.timeline->file + ":" +
                      std::to_string(clip->second.timeline->line));
      return false;
    }
    auto button = reader.lib_.buttons.find(cls);
    if (button != reader.lib_.buttons.end()) {
      error(node, "class \"" + cls + "\" is already defined at " + button->second.file + ":" +
                      std::to_string(button->second.line));
      return false;
    }
    return true;
  }

  // Needs all gradients in the library already, since fills and strokes are looked up while the
  // shapes are read. Gradients met here are passed over because readGradients has dealt with them.
  void readClasses() {
    for (auto child : xml.document_element().children()) {
      if (child.type() != pugi::node_element) continue;
      std::string_view n = child.name();
      if (n == "defs") {
        for (auto d : child.children())
          if (d.type() == pugi::node_element && !isGradientElement(d.name()))
            error(d, "only gradients may stand in <defs>");
      } else if (n == "clip") {
        readClip(child);
      } else if (n == "button") {
        readButton(child);
      } else if (!isGradientElement(n)) {
        error(child, "unsupported element (expected <defs>, <clip> or <button>)");
      }
    }
  }
};

void ClipFileReader::read(const std::vector<Source>& sources) {
  // Held by pointer because a Document can't be moved: its pugixml tree can't be copied and its
  // members refer to objects outside it.
  std::vector<std::unique_ptr<Document>> docs;
  for (const auto& s : sources) {
    auto d = std::make_unique<Document>(*this, s);
    if (d->parse()) docs.push_back(std::move(d));
  }
  // Each pass finishes for all files before the next begins. This lets a shape in the first file
  // use a gradient from the last one, so the three loops must not be merged.
  for (auto& d : docs) d->readGradients(d->xml.document_element());
  for (auto& d : docs) d->resolveHrefs();
  for (auto& d : docs) d->readClasses();
}

}  // namespace rt
