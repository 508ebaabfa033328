#pragma once
// Work that draws or lays out text on worker threads reads program-wide
// objects (the settings, the number and date formats, the screen metrics)
// that the application context makes on first use. The context is not safe
// to grow from two threads at once, and in a fresh process a worker could be
// the first to ask for one of them. Calling this on the owner's thread before
// any worker starts makes them all, so the workers only read.

void PrepareSharedStateForWorkers();
