#pragma once
// Whether this build can start threads. The browser build runs without them (no
// SharedArrayBuffer is needed), so work the desktop hands to a thread is done on the main
// thread there: at once where the desktop waits for it anyway, else in slices between frames.

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace engine
