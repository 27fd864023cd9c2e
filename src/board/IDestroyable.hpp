/*
 * An interface for explicit teardown through destroy(), separate from deletion.
 */
#pragma once

class IDestroyable {
 public:
  virtual ~IDestroyable() = default;
  virtual void destroy() = 0;
};
