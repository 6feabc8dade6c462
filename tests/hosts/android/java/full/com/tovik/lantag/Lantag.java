package com.tovik.lantag;

import java.util.ArrayList;
import java.util.List;

/** Stands in for the host application's class: records every call the game makes. */
public class Lantag {
    public static final List<String> calls = new ArrayList<>();

    public static void displayAds() { calls.add("displayAds"); }
    public static void hideAds() { calls.add("hideAds"); }
    public static void showIntersitial() { calls.add("showIntersitial"); }
    public static void playVideoAd() { calls.add("playVideoAd"); }
    public static void showMessageBox(String text, String title) { calls.add("showMessageBox " + title + ": " + text); }
    public static void endApplication() { calls.add("endApplication"); }

    public static native void nativeExit();
    public static native void nativeContinuePlay();
    public static native void nativeUnlockTeam();
}
