package org.quillfen.game;

import java.util.concurrent.CompletableFuture;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

// The thread that runs the engine, as a phone's engine thread does: it starts the engine on
// itself, then runs frames until stopped. Between frames it runs the tasks handed to it, which
// stand for what the platform asks of the engine thread (the app leaving or returning, a long
// frame). What it saw right at the start, before its first frame, is kept for the checks.
final class EngineLoop {
    private final ConcurrentLinkedQueue<Runnable> tasks = new ConcurrentLinkedQueue<>();
    private final CountDownLatch started = new CountDownLatch(1);
    private volatile boolean running = true;
    private final Thread thread;
    volatile int firstMaxLevel = -1;
    volatile boolean knewItself = false;

    EngineLoop() {
        thread = new Thread(this::run, "engine");
    }

    void start() throws InterruptedException {
        thread.start();
        started.await();
    }

    void stop() throws InterruptedException {
        running = false;
        thread.join();
    }

    // Runs `task` on the engine thread between frames; the future completes when it has run.
    CompletableFuture<Void> submit(Runnable task) {
        CompletableFuture<Void> done = new CompletableFuture<>();
        tasks.add(() -> {
            try {
                task.run();
                done.complete(null);
            } catch (RuntimeException e) {
                done.completeExceptionally(e);
            }
        });
        return done;
    }

    void runAndWait(Runnable task) throws Exception {
        submit(task).get(10, TimeUnit.SECONDS);
    }

    private void run() {
        NativeHarness.startEngine();
        firstMaxLevel = MainActivity.getMaxLevel();
        knewItself = NativeHarness.isEngineThread();
        started.countDown();
        while (running) {
            Runnable task;
            while ((task = tasks.poll()) != null) {
                task.run();
            }
            NativeHarness.pump();
            try {
                Thread.sleep(1);
            } catch (InterruptedException e) {
                return;
            }
        }
    }
}
