#pragma once

namespace platform {

// How the C heap gives memory back to the system. glibc raises the size from which it hands freed
// blocks straight back to the largest block freed so far (the sprite sheet's 24 MiB at its decode),
// after which pictures, textures and level images all land in the heap, and the holes they leave stay
// resident long after.

// Keeps blocks of a big image's size out of the heap. Once per process; does nothing off glibc.
void returnLargeBlocksOnFree();
// Hands the heap's free pages back now (a millisecond or two); see Runtime::returnFreedMemorySoon.
void returnFreedMemory();

} // namespace platform
