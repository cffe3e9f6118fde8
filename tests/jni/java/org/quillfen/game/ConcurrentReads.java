package org.quillfen.game;

import java.util.concurrent.CompletableFuture;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicLong;
import java.util.concurrent.atomic.AtomicReference;

// A few hundred Java threads read the highest classic stage while the engine thread, inside one
// long frame, keeps storing higher ones and flushing now and then. Every read must be a value
// that was stored (from the one before the frame up to the last one begun) and no thread's
// reads may go back. The frame runs no posted work until the readers are done, so readers that
// finish while it still runs waited for nothing on the engine thread.
final class ConcurrentReads {
    private static final int READERS = 300;
    private static final int READS_EACH = 1000;
    private static final int BEFORE = 1000;
    private static final long FRAME_LIMIT_NANOS = TimeUnit.SECONDS.toNanos(10);

    private ConcurrentReads() {}

    static void run(EngineLoop engine) throws Exception {
        NativeHarness.onEngine("setClassicMaxLevel", Integer.toString(BEFORE));
        AtomicInteger begun = new AtomicInteger(BEFORE);
        CountDownLatch readersDone = new CountDownLatch(READERS);
        CountDownLatch writing = new CountDownLatch(1);
        AtomicInteger frameEndedEarly = new AtomicInteger();
        CompletableFuture<Void> frame = engine.submit(() -> {
            writing.countDown();
            long limit = System.nanoTime() + FRAME_LIMIT_NANOS;
            int level = BEFORE;
            while (readersDone.getCount() > 0) {
                if (System.nanoTime() > limit) {
                    frameEndedEarly.set(1);
                    return;
                }
                begun.set(++level);
                NativeHarness.here("setClassicMaxLevel", Integer.toString(level));
                if (level % 100 == 0) {
                    NativeHarness.here("flush", "");
                }
            }
        });
        writing.await();

        AtomicInteger wrong = new AtomicInteger();
        AtomicReference<String> firstWrong = new AtomicReference<>("none");
        AtomicLong slowest = new AtomicLong();
        Thread[] readers = new Thread[READERS];
        for (int r = 0; r < READERS; ++r) {
            readers[r] = new Thread(() -> {
                try {
                    int previous = BEFORE;
                    for (int i = 0; i < READS_EACH; ++i) {
                        long start = System.nanoTime();
                        int level = MainActivity.getMaxLevel();
                        slowest.accumulateAndGet(System.nanoTime() - start, Math::max);
                        int latest = begun.get();
                        if (level < previous || level > latest) {
                            wrong.incrementAndGet();
                            firstWrong.compareAndSet("none", level + " after " + previous
                                    + " with " + latest + " begun");
                        }
                        previous = Math.max(previous, level);
                    }
                } finally {
                    readersDone.countDown();
                }
            }, "reader-" + r);
            readers[r].start();
        }
        for (Thread reader : readers) {
            reader.join();
        }
        frame.get(30, TimeUnit.SECONDS);

        Checks.check("concurrent reads are all stored values, in order (first wrong one)", "none",
                firstWrong.get());
        Checks.check("concurrent reads that are not stored values", 0, wrong.get());
        Checks.check("readers finish while the engine thread is still in its frame", 0,
                frameEndedEarly.get());
        System.out.printf("      %d readers x %d reads beside %d engine writes; slowest read %.1f us%n",
                READERS, READS_EACH, begun.get() - BEFORE, slowest.get() / 1000.0);
    }
}
