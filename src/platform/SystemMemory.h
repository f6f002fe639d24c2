#pragma once

namespace platform {

// How the C heap gives memory back to the system. glibc raises the size from which it hands freed
// blocks straight back to the largest block freed so far (the sprite sheet's 24 MiB at its decode),
// after which pictures, textures and level images all land in the heap, and the holes they leave stay
// resident long after.

// Keeps blocks of a big image's size out of the heap. Once per process; does nothing off glibc.
void returnLargeBlocksOnFree();
// SDL's large blocks (textures and surfaces of a window's size and more) on huge pages where the system
// gives them on request: a window-sized texture made within a frame then costs a few page faults rather
// than two thousand (8 ms here). Once per process, best before SDL starts; does nothing off Linux.
void putLargeSdlBlocksOnHugePages();
// Hands the heap's free pages back now (a millisecond or two); see Runtime::returnFreedMemorySoon.
void returnFreedMemory();

} // namespace platform
