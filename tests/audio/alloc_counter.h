#pragma once
// Counts heap allocations made on this thread while a CountAllocations is alive.
namespace qe_test {

class CountAllocations {
 public:
  CountAllocations();
  ~CountAllocations();
  long count() const;
};

}  // namespace qe_test
