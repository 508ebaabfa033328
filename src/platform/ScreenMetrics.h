#pragma once
// The pixels per inch of the screen the views draw on.
//
// Design files keep some values in screen pixels and the compiled geometry of a
// log must not change from one machine to the next, so compiling and exporting
// always work at kCompilePpi. Only views (windows that paint on the real screen)
// ask for screenPpi(), which is 96 until the program sets the real value.
//
// The value lives in AppContext, so tests start from the default after a reset.

class ScreenMetrics {
public:
    // The resolution compiling and exporting use, whatever the screen.
    static constexpr int kCompilePpi = 96;
    // The screen resolution assumed until one is set.
    static constexpr int kDefaultPpi = 96;

    static int screenPpi();
    // Raises Exception for a value that is not a positive number of pixels.
    static void setScreenPpi(int ppi);

    // While it lives, screenPpi() answers ppi on the thread that made it:
    // work on a worker draws with the resolution its run took.
    class ThreadPpi {
    public:
        explicit ThreadPpi(int ppi);
        ~ThreadPpi();
        ThreadPpi(const ThreadPpi &) = delete;
        ThreadPpi &operator=(const ThreadPpi &) = delete;

    private:
        int m_before;
    };

private:
    int m_ppi = kDefaultPpi;
};
