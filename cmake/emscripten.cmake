# The WebAssembly build of the engine for the page (make web): Debian's
# emscripten, whose em++ runs its optimiser under the Node on the path.
# WEB_THREADS picks the build: with the engine's threads, which only a
# cross-origin isolated page can run (SharedArrayBuffer), or on one thread.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
option(WEB_THREADS "Build with the engine's threads (pthreads on SharedArrayBuffer)" OFF)
