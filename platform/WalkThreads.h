#pragma once
// What a walk spread over threads asks of the system: how many processors
// it may use, a descriptor table of each thread's own, and whether the
// folder lies on a rotating disk (where reading in parallel only seeks more).

#include "platform/FolderListing.h"

namespace platform {

// The processors this process may run on (its affinity), at least 1.
int processorsAvailable();

// Gives the calling thread a descriptor table of its own, a copy of the
// process's: its opens and closes then contend with no other thread's.
// False when the system refuses; the thread then shares the process's.
bool takeOwnDescriptorTable();

// Names the calling thread as one of a walk's readers, as `top -H` and the
// debuggers show it.
void nameReaderThread();

// True when the open folder's volume sits on a rotating disk, as the
// kernel's queue of its block device says. False for solid-state, remote
// and virtual volumes (a virtio disk's flag says nothing), and when it
// cannot be told.
bool isOnRotatingDisk(FolderHandle folder);

}  // namespace platform
