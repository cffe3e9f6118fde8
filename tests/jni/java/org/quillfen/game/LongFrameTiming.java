package org.quillfen.game;

import java.util.Arrays;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

// How long a getMaxLevel call from a Java thread takes while the engine thread is busy in a long
// frame. The times are printed for the record, not judged; the answers must be the stored value.
final class LongFrameTiming {
    private static final int CALLS = 5000;
    private static final int STORED = 42;
    private static final long FRAME_LIMIT_NANOS = TimeUnit.SECONDS.toNanos(10);

    private LongFrameTiming() {}

    static void run(EngineLoop engine) throws Exception {
        NativeHarness.onEngine("setClassicMaxLevel", Integer.toString(STORED));
        CountDownLatch inFrame = new CountDownLatch(1);
        CountDownLatch callsDone = new CountDownLatch(1);
        CompletableFuture<Void> frame = engine.submit(() -> {
            inFrame.countDown();
            long limit = System.nanoTime() + FRAME_LIMIT_NANOS;
            while (callsDone.getCount() > 0 && System.nanoTime() < limit) {
                Thread.onSpinWait();
            }
        });
        inFrame.await();

        long[] nanos = new long[CALLS];
        int wrong = 0;
        for (int i = 0; i < CALLS; ++i) {
            long start = System.nanoTime();
            int level = MainActivity.getMaxLevel();
            nanos[i] = System.nanoTime() - start;
            if (level != STORED) {
                ++wrong;
            }
        }
        callsDone.countDown();
        frame.get(30, TimeUnit.SECONDS);

        Checks.check("getMaxLevel during a long engine frame answers the stored value", 0, wrong);
        long first = nanos[0];
        Arrays.sort(nanos);
        System.out.printf("      getMaxLevel during a long frame, %d calls: first %.1f us, median %.1f us,"
                        + " 99th percentile %.1f us, slowest %.1f us%n",
                CALLS, first / 1000.0, nanos[CALLS / 2] / 1000.0, nanos[CALLS * 99 / 100] / 1000.0,
                nanos[CALLS - 1] / 1000.0);
    }
}
