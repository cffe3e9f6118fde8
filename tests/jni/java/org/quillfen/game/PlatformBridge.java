package org.quillfen.game;

import java.util.ArrayList;
import java.util.List;

// Receives the library's JSON messages; the harness reads what arrived.
public class PlatformBridge {
    private static final List<String> messages = new ArrayList<>();

    public static void RecieveCppMessage(String json) {
        synchronized (messages) {
            messages.add(json);
        }
    }

    static List<String> take() {
        synchronized (messages) {
            List<String> copy = new ArrayList<>(messages);
            messages.clear();
            return copy;
        }
    }
}
