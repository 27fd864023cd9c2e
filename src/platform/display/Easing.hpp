#pragma once
// Easing curves of the motion tweens that timeline clips are authored with: progress 0..1 of
// time 0..1.
#include <functional>
#include <optional>
#include <string_view>

namespace rt {

using EaseFunction = double (*)(double);

// "linear", "quadIn", "quadOut", "quadInOut", and the same for "cubic", "quart", "sine",
// "expo", "back", "elastic", "bounce"; nullopt for an unknown name.
std::optional<EaseFunction> easeByName(std::string_view name);
double easeLinear(double t);

}  // namespace rt
