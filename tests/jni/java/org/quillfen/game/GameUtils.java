package org.quillfen.game;

// The device questions the library asks at start-up.
public class GameUtils {
    static volatile boolean notch = false;

    public static boolean isNotch() {
        return notch;
    }
}
