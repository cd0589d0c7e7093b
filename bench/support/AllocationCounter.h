#pragma once
// Counts the program's heap allocations at the C allocator, so a benchmark can report how many
// a frame or a step makes, from C++ and from the C libraries alike (the game's frames are meant
// to make none). Interposes malloc and its kin in every program that links it; under
// AddressSanitizer nothing is counted.

namespace bench {

// Allocations made so far by the whole program.
long Allocations();

// False where counting is off (sanitizer builds): report no figure then.
bool CountingAllocations();

// Marks the stretch that should not allocate; with ZUZOD_ALLOC_TRAP=1 in the environment the
// first allocation inside it stops the program (run it under gdb to see the caller).
void WatchAllocations(bool watching);

}  // namespace bench
