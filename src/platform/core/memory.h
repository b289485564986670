#pragma once
// Hands the allocator's free pages back to the system: freed memory between live blocks otherwise stays
// resident for the whole session (the asset threads' scratch space, the objects of scenes gone). Called at
// each scene load. Does nothing where the C library keeps no such pages.
namespace qe {

void return_free_memory();

}  // namespace qe
