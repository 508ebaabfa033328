#pragma once
// Work that draws or lays out text on worker threads reads the settings, and
// a page run looks up how many workers it has and their threads, in the
// application context, which makes them on first use. Calling this on the
// owner's thread before any worker starts, and before a run starts on a
// thread of its own, makes them there, so that no worker is the first to ask
// for them and makes them (reading the settings file) on a thread of its
// own; the workers only look them up. The number formats and the screen
// resolution are no such look-ups: the snapshot a run draws takes them with
// it. A service a worker makes all the same is reported (the tests fail on
// it).

void PrepareSharedStateForWorkers();
