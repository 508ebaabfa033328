#pragma once
// Qt paints and converts large pictures in parts on the threads of its
// global thread pool, and waits for the parts. A pool thread that cannot be
// started (the address space is taken: after a large file failed to load,
// the freed heap stays reserved though its memory went back) leaves its
// part undone, and the painting thread waits for ever: the window is never
// drawn again. The window program therefore starts every thread of the pool
// while there is room, and keeps them: later painting needs no new thread.

// Starts every thread of Qt's global pool and keeps them for the run. Call
// once, early, from the GUI thread; a pool thread that cannot be started now
// is tried again by the pool when it needs one, as without this call.
void StartPaintThreadsAhead();
