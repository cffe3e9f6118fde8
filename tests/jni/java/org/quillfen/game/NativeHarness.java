package org.quillfen.game;

// Test-only entry points of the harness library. `pump` is the engine thread's frame work;
// `onEngine` runs one named operation on the engine thread and waits for its answer.
class NativeHarness {
    static native void pump();

    static native String onEngine(String operation, String argument);
}
