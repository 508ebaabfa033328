#pragma once
// Qt's raster routines (image fills, blends, strokes) leave the upper halves
// of the processor's wide vector registers in use on x86-64. Until they are
// cleared, every ordinary floating-point and SSE instruction that follows
// pays for merging them: on some processors that code runs several times
// slower, and stays so until some routine happens to clear them. The canvas
// clears them after each drawing call it hands to Qt, so that the arithmetic
// between drawing calls (the points of a curve, the runs of a wide line)
// goes on at speed.

// Clears the upper halves of the wide vector registers where the processor
// has them; does nothing elsewhere. Costs about as much as a function call.
void ClearWideVectorState() noexcept;

// Clears them as it goes out of scope: the first thing in a routine that
// hands drawing to Qt, so that its caller's arithmetic goes on at speed.
class TWideVectorStateClearer {
public:
    TWideVectorStateClearer() = default;
    TWideVectorStateClearer(const TWideVectorStateClearer &) = delete;
    TWideVectorStateClearer &operator=(const TWideVectorStateClearer &) = delete;
    ~TWideVectorStateClearer() { ClearWideVectorState(); }
};
