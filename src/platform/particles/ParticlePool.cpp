/*
 * Holds dropped particles in one static list shared by all emitters, and hands out the last one
 * returned first.
 */
#include "platform/particles/ParticlePool.hpp"

namespace rt {

std::vector<std::unique_ptr<Particle>>& ParticlePool::kept() {
  static std::vector<std::unique_ptr<Particle>> pool;
  return pool;
}

std::unique_ptr<Particle> ParticlePool::take() {
  auto& pool = kept();
  if (pool.empty()) return std::make_unique<Particle>();
  std::unique_ptr<Particle> p = std::move(pool.back());
  pool.pop_back();
  return p;
}

void ParticlePool::give(std::unique_ptr<Particle> particle) {
  // Resetting on return also releases the picture at once, not at the next take().
  particle->reset();
  kept().push_back(std::move(particle));
}

void ParticlePool::clear() { kept().clear(); }

std::size_t ParticlePool::size() { return kept().size(); }

}  // namespace rt
