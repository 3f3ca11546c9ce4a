// The global operator new and delete of the reliability tests, with the allocation watch.
#include "tests/reliability/alloc_watch.h"

#include <cstdlib>
#include <new>

namespace {

// Constant-initialised, so that allocations before main see them ready.
bool watching = false;
std::size_t largest = 0;
std::size_t refusalLimit = 0;

// Null stands for a refused request as well as for a failed malloc; the throwing operators turn it
// into bad_alloc, the nothrow ones pass it on.
void* Allocate(std::size_t n) {
  if (watching) {
    // Noted before the limit is tested: with a limit of 64, a request for 100 leaves 100 here and
    // returns null.
    if (n > largest) largest = n;
    if (n > refusalLimit) return nullptr;
  }
  // malloc(0) may return null, which the operators would take for failure.
  return std::malloc(n == 0 ? 1 : n);
}

}  // namespace

AllocationWatch::AllocationWatch(std::size_t refuseAbove) {
  // Watches share these globals, so opening one restarts the count.
  largest = 0;
  refusalLimit = refuseAbove;
  watching = true;
}

AllocationWatch::~AllocationWatch() { watching = false; }

std::size_t AllocationWatch::Largest() const { return largest; }

void* operator new(std::size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
// Every form of new gets its memory from malloc, so free matches them all.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
