#pragma once
// Work that draws or lays out text on worker threads reads program-wide
// objects (the settings, the number and date formats, the screen metrics)
// that the application context makes on first use. Calling this on the
// owner's thread before any worker starts makes them all there, so that no
// worker is the first to ask for one and makes it (reading the settings
// file, the locale) on a thread of its own; the workers only look them up.

void PrepareSharedStateForWorkers();
