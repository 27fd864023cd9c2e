#pragma once
// Particles that emitters have dropped, kept for reuse by any emitter.
#include <memory>
#include <vector>

#include "platform/particles/Particle.hpp"

namespace rt {

class ParticlePool {
 public:
  // A particle in its initial state: a kept one when there is one.
  static std::unique_ptr<Particle> take();
  static void give(std::unique_ptr<Particle> particle);
  static void clear();
  static std::size_t size();

 private:
  static std::vector<std::unique_ptr<Particle>>& kept();
};

}  // namespace rt
