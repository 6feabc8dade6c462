package com.tovik.lantag;

import java.util.ArrayList;
import java.util.List;

/**
 * A host class without the advertising methods the game calls: showIntersitial and
 * playVideoAd are absent, displayAds is not static, and hideAds fails inside.
 */
public class Lantag {
    public static final List<String> calls = new ArrayList<>();

    public void displayAds() { calls.add("displayAds"); }
    public static void hideAds() {
        calls.add("hideAds");
        throw new IllegalStateException("the advertising service is down");
    }

    public static native void nativeExit();
    public static native void nativeContinuePlay();
    public static native void nativeUnlockTeam();
}
