#pragma once

namespace engine {

// The engine's objects (every Ref with its count, the scene graph, the director, the scheduler,
// the caches, the autorelease pool) belong to one thread at a time: the engine's thread, which
// runs the frames. It is the first thread that touches the engine, until another takes it over
// with `takeEngineThread`. Other threads hand work to it through the MainThreadQueue. The
// engine's headers call it the main thread.
//
// Debug builds (without NDEBUG) check the caller at the engine's entry points: a call from
// another thread ends the program with one line naming the call, instead of a silent race.
// Release builds check nothing.

// The calling thread is the engine's thread from now on; the thread before it must no longer
// touch the engine (a start-up that builds the game on a helper thread takes the engine there
// and back again after the join). Callable from any thread.
void takeEngineThread();
// Whether the calling thread is the engine's (true as well while no thread has touched it).
bool isEngineThread();

#ifdef NDEBUG
inline void checkEngineThread(const char*) {}
#else
// Ends the program with a line naming `call` when the calling thread is not the engine's.
void checkEngineThread(const char* call);
#endif

}  // namespace engine
