package org.quillfen.game;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.concurrent.atomic.AtomicBoolean;

// Loads the native library into this JVM, calls every export of MainActivity from Java threads
// while a separate engine thread runs the main-thread queue, and checks the effects.
public class Harness {
    private static int passed = 0;
    private static int failed = 0;

    private static void check(String what, Object expected, Object actual) {
        if (expected.equals(actual)) {
            ++passed;
            System.out.println("ok    " + what);
        } else {
            ++failed;
            System.out.println("FAIL  " + what + ": expected <" + expected + "> but was <" + actual + ">");
        }
    }

    private static String engine(String operation, String argument) {
        return NativeHarness.onEngine(operation, argument);
    }

    private static String engine(String operation) {
        return engine(operation, "");
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        Path folder = Files.createTempDirectory("jellyrun-jni");

        AtomicBoolean running = new AtomicBoolean(true);
        Thread engineThread = new Thread(() -> {
            while (running.get()) {
                NativeHarness.pump();
                try {
                    Thread.sleep(1);
                } catch (InterruptedException e) {
                    return;
                }
            }
        }, "engine");
        engineThread.start();

        try {
            engine("openStore", folder.resolve("UserDefault.sqlite").toString());
            check("fresh install has 10 coins", "10", engine("coins"));

            MainActivity.awardApkCoins("apk_award_a", 7);
            MainActivity.awardApkCoins("apk_award_a", 7);
            Thread other = new Thread(() -> MainActivity.awardApkCoins("apk_award_b", 3));
            other.start();
            other.join();
            check("one award per key", "20", engine("coins"));
            check("award key stored", "true", engine("flag", "apk_award_a"));
            check("second award key stored", "true", engine("flag", "apk_award_b"));
            check("other keys untouched", "false", engine("flag", "apk_award_c"));

            MainActivity.addCoins(-5);
            check("negative amount takes coins away", "15", engine("coins"));

            MainActivity.onShareStart();
            MainActivity.onActCreate();
            check("start hooks change nothing", "15", engine("coins"));

            MainActivity.onShareComplete(200, "before listening");
            engine("listenShares");
            MainActivity.onShareComplete(200, "微信 WeChat 🍬");
            check("share result reaches the callback", "200:微信 WeChat 🍬", engine("shares"));

            engine("setClassicMaxLevel", "12");
            check("highest classic stage", 12, MainActivity.getMaxLevel());

            engine("setLives", "3");
            PlatformBridge.take();
            engine("background");
            check("background with 3 lives",
                  List.of("{\"calling_method_name\":\"canncelAllAlarm\"}",
                          "{\"calling_method_name\":\"startAlarm\",\"calling_method_params\":{\"delaySeconds\":\"4500\"}}"),
                  PlatformBridge.take());
            engine("foreground");
            check("foreground cancels reminders",
                  List.of("{\"calling_method_name\":\"canncelAllAlarm\"}"), PlatformBridge.take());

            check("no notch", "false", engine("notch"));
            GameUtils.notch = true;
            check("notch", "true", engine("notch"));
            check("no advertisement ready", "false", engine("adReady"));
            MainActivity.adReady = true;
            check("advertisement ready", "true", engine("adReady"));
            check("failed calls answer false and leave no exception behind",
                  "FFFFFFFFFF then works", engine("faults"));
        } finally {
            running.set(false);
            engineThread.join();
        }

        // With the engine thread gone nobody can read the store: the last value read comes back.
        check("stalled main thread gives the last value", 12, MainActivity.getMaxLevel());

        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}
