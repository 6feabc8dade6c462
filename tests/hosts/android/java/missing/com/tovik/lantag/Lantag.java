package com.tovik.lantag;

import java.util.ArrayList;
import java.util.List;

/**
 * A host class without the methods the game calls: showIntersitial, playVideoAd and
 * endApplication are absent, displayAds is not static, showMessageBox takes the wrong
 * arguments, and hideAds fails inside.
 */
public class Lantag {
    public static final List<String> calls = new ArrayList<>();

    public void displayAds() { calls.add("displayAds"); }
    public static void hideAds() {
        calls.add("hideAds");
        throw new IllegalStateException("the advertising service is down");
    }

    public static void showMessageBox(String text) { calls.add("showMessageBox " + text); }

    public static native void nativeExit();
    public static native void nativeContinuePlay();
    public static native void nativeUnlockTeam();
}
