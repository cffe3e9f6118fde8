package org.quillfen.game;

// Methods that go wrong in each way a native call into Java can: they throw, or hand out no
// object. Only the harness has them.
class Faults {
    static void throwWith(String message) {
        throw new IllegalStateException(message);
    }

    static boolean throwInstead() {
        throw new IllegalStateException("no answer");
    }

    static MainActivity throwingInstance() {
        throw new IllegalStateException("no instance");
    }

    static MainActivity nullInstance() {
        return null;
    }
}
