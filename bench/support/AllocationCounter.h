#pragma once
// Counts the program's heap allocations, so a benchmark can report how many a frame or a step
// makes (the game's frames are meant to make none). Replaces the global operator new and
// delete in every program that calls Allocations(); under AddressSanitizer nothing is counted.

namespace bench {

// Allocations made so far by the whole program.
long Allocations();

// False where counting is off (sanitizer builds): report no figure then.
bool CountingAllocations();

}  // namespace bench
