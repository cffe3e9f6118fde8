package org.quillfen.game;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.atomic.AtomicReference;

// Receives the library's JSON messages; the harness reads what arrived. A task handed to
// `onNextMessage` runs inside the next message's call, as a Java callback of the engine thread.
public class PlatformBridge {
    private static final List<String> messages = new ArrayList<>();
    private static final AtomicReference<Runnable> nextMessageTask = new AtomicReference<>();

    public static void RecieveCppMessage(String json) {
        synchronized (messages) {
            messages.add(json);
        }
        Runnable task = nextMessageTask.getAndSet(null);
        if (task != null) {
            task.run();
        }
    }

    static void onNextMessage(Runnable task) {
        nextMessageTask.set(task);
    }

    static List<String> take() {
        synchronized (messages) {
            List<String> copy = new ArrayList<>(messages);
            messages.clear();
            return copy;
        }
    }
}
