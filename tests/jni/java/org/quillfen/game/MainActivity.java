package org.quillfen.game;

// The activity as the native library sees it: its native methods and the advertisement query.
public class MainActivity {
    private static final MainActivity instance = new MainActivity();
    static volatile boolean adReady = false;

    public static MainActivity getInstance() {
        return instance;
    }

    public boolean isIntersitialAdReady() {
        return adReady;
    }

    public static native void awardApkCoins(String key, int coins);

    public static native void addCoins(int coins);

    public static native void onShareStart();

    public static native void onShareComplete(int code, String platform);

    public static native void onActCreate();

    public static native int getMaxLevel();
}
