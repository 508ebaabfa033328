#pragma once
// For state that work changes as it goes (a buffer, a renderer) and that
// pages drawn on several threads at once must not share: the application
// context's service of type T on the main thread, and on any other thread an
// instance of that thread's own, made on first use and kept until the thread
// ends.

#include "platform/AppContext.h"

// True on the application's thread (and anywhere before there is an application).
bool OnMainThread();

template <class T>
T &PerThreadService()
{
    if (OnMainThread())
        return AppContext::instance().service<T>();
    thread_local T own;
    return own;
}
