package org.quillfen.game;

import static org.quillfen.game.Checks.check;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;

// Loads the native library into this JVM and calls every export of MainActivity as a phone
// does: before the engine starts, on the engine thread before its first frame, from other Java
// threads while frames run, from a Java callback of the engine thread, with the frame loop
// stopped in the background, from hundreds of threads at once and during a long frame. Checks the effects in memory and on disk.
public class Harness {
    private static String engine(String operation, String argument) {
        return NativeHarness.onEngine(operation, argument);
    }

    private static String engine(String operation) {
        return engine(operation, "");
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        Path folder = Files.createTempDirectory("jellyrun-jni");

        // A store from an earlier run, there before the engine starts.
        NativeHarness.here("openStore", folder.resolve("UserDefault.sqlite").toString());
        NativeHarness.here("setClassicMaxLevel", "7");
        check("getMaxLevel before the engine starts", 7, MainActivity.getMaxLevel());

        EngineLoop engine = new EngineLoop();
        engine.start();
        try {
            check("the engine thread knows itself before its first frame", true, engine.knewItself);
            check("other threads are not the engine thread", false, NativeHarness.isEngineThread());
            check("getMaxLevel on the engine thread before its first frame", 7, engine.firstMaxLevel);
            check("fresh install has 10 coins", "10", engine("coins"));

            MainActivity.awardApkCoins("apk_award_a", 7);
            MainActivity.awardApkCoins("apk_award_a", 7);
            Thread other = new Thread(() -> MainActivity.awardApkCoins("apk_award_b", 3));
            other.start();
            other.join();
            check("award on disk when the call returns", "bool:1", NativeHarness.onDisk("apk_award_b"));
            check("awarded coins on disk when the call returns", "int:20", NativeHarness.onDisk("prop"));
            check("one award per key", "20", engine("coins"));
            check("award key stored", "true", engine("flag", "apk_award_a"));
            check("second award key stored", "true", engine("flag", "apk_award_b"));
            check("other keys untouched", "false", engine("flag", "apk_award_c"));

            MainActivity.addCoins(-5);
            check("negative amount takes coins away", "15", engine("coins"));

            MainActivity.onShareStart();
            MainActivity.onActCreate();
            check("start hooks change nothing", "15", engine("coins"));

            MainActivity.awardApkCoins("gift\u0000a", 5);
            MainActivity.awardApkCoins("gift\u0000b", 5);
            check("keys that differ after U+0000 are two awards", "25", engine("coins"));
            check("a key keeps its U+0000", "true", engine("flag", "gift\u0000b"));
            check("a key is not cut at U+0000", "false", engine("flag", "gift"));

            MainActivity.onShareComplete(200, "before listening");
            engine("listenShares");
            MainActivity.onShareComplete(200, "微信 WeChat 🍬");
            check("share result reaches the callback on the engine thread",
                  "200:微信 WeChat 🍬 on the engine thread", engine("shares"));

            engine("setClassicMaxLevel", "12");
            check("highest classic stage", 12, MainActivity.getMaxLevel());
            engine("setClassicMaxLevel", "13");

            engine("setLives", "3");
            PlatformBridge.take();
            int[] levelInCallback = new int[1];
            String[] diskInCallback = new String[1];
            PlatformBridge.onNextMessage(() -> {
                levelInCallback[0] = MainActivity.getMaxLevel();
                MainActivity.addCoins(1);
                diskInCallback[0] = NativeHarness.onDisk("prop");
            });
            engine.runAndWait(NativeHarness::enterBackground);
            check("background with 3 lives",
                  List.of("{\"calling_method_name\":\"canncelAllAlarm\"}",
                          "{\"calling_method_name\":\"startAlarm\",\"calling_method_params\":{\"delaySeconds\":\"4500\"}}"),
                  PlatformBridge.take());
            check("getMaxLevel from a Java callback on the engine thread", 13, levelInCallback[0]);
            check("coins added from that callback are on disk when the call returns", "int:26",
                  diskInCallback[0]);
            check("getMaxLevel with the frame loop stopped answers the stage stored since the last call",
                  13, MainActivity.getMaxLevel());
            MainActivity.addCoins(4);
            check("coins added in the background are on disk when the call returns", "int:30",
                  NativeHarness.onDisk("prop"));
            MainActivity.awardApkCoins("background_gift", 2);
            check("an award in the background is on disk when the call returns", "bool:1",
                  NativeHarness.onDisk("background_gift"));
            check("its coins too", "int:32", NativeHarness.onDisk("prop"));
            engine.runAndWait(NativeHarness::enterForeground);
            check("foreground cancels reminders",
                  List.of("{\"calling_method_name\":\"canncelAllAlarm\"}"), PlatformBridge.take());
            check("the game sees the coins given in the background", "32", engine("coins"));

            check("no notch", "false", engine("notch"));
            GameUtils.notch = true;
            check("notch", "true", engine("notch"));
            check("no advertisement ready", "false", engine("adReady"));
            MainActivity.adReady = true;
            check("advertisement ready", "true", engine("adReady"));
            check("failed calls answer false and leave no exception behind",
                  "FFFFFFFFFF then works", engine("faults"));

            ConcurrentReads.run(engine);
            LongFrameTiming.run(engine);
        } finally {
            engine.stop();
        }

        check("with the engine thread gone getMaxLevel still answers the stored stage", 42,
              MainActivity.getMaxLevel());

        System.exit(Checks.allPassed() ? 0 : 1);
    }
}
