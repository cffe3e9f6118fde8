package org.quillfen.game;

// Test-only entry points of the harness library. `startEngine` makes the calling thread the
// engine's, `pump` is its frame work (nothing runs while the frame loop is stopped), and the
// lifecycle calls are what the engine thread does when the app leaves and returns. `onEngine`
// runs one named operation on the engine thread and waits for its answer, `here` runs it on
// the calling thread; `onDisk` reads one row of the store's file.
class NativeHarness {
    static native void startEngine();

    static native boolean isEngineThread();

    static native void pump();

    static native void enterBackground();

    static native void enterForeground();

    static native String onEngine(String operation, String argument);

    static native String here(String operation, String argument);

    static native String onDisk(String key);
}
