// Watching the heap: the largest single request made while a watch is open.
#pragma once

#include <cstddef>

// While an AllocationWatch exists, every operator new records its request size, and a
// request above the refusal limit throws std::bad_alloc without allocating, so a broken
// size check cannot take the machine's memory.
class AllocationWatch {
 public:
  explicit AllocationWatch(std::size_t refuseAbove);
  ~AllocationWatch();
  AllocationWatch(const AllocationWatch&) = delete;
  AllocationWatch& operator=(const AllocationWatch&) = delete;

  // The largest request since the watch opened, refused ones included.
  std::size_t Largest() const;
};
