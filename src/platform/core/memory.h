#pragma once
// Hands the allocator's free pages back to the system. Making the images and sounds leaves the heaps of the
// threads that made them (and the main one) with freed scratch space that would otherwise stay resident for
// the whole run; called once the game is loaded. Does nothing where the C library keeps no such pages.
namespace qe {

void return_free_memory();

}  // namespace qe
