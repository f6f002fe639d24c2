#pragma once

namespace platform {

// How the C heap gives memory back to the system. glibc raises the size from which it hands freed
// blocks straight back to the largest block freed so far (the sprite sheet's 24 MiB at its decode),
// after which pictures, textures and level images all land in the heap, and the holes they leave stay
// resident long after.

// Keeps blocks of a big image's size out of the heap. Once per process; does nothing off glibc.
void returnLargeBlocksOnFree();
// SDL's large blocks (surfaces and textures of a window's size) come with their pages mapped at once: a
// window-sized texture made within a frame then costs about 5 ms here rather than 7. Once per process,
// best before SDL starts; does nothing where the system cannot be asked.
void mapLargeSdlBlocksAtOnce();
// Hands the heap's free pages back now (a millisecond or two); see Runtime::returnFreedMemorySoon.
void returnFreedMemory();

} // namespace platform
