package com.tovik.lantag;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * Loads the game's library into this JVM and drives its JNI side: the game's calls to the
 * host class, and the host's confirmation entry points back into the game.
 *
 *   java com.tovik.lantag.BridgeTest LIBRARY full|missing
 *
 * "full": the host class has every advertising method, and each call must reach it.
 * "missing": the host class lacks them (or has them in a wrong shape, or they throw); the game
 * must skip them without any exception reaching Java, and the entry points still work.
 */
public class BridgeTest {
    // Test hooks of the library: a game with an in-memory store, stepped by hand.
    static native int loadVersion();
    static native boolean sameVM();
    static native void startGame();
    static native void stopGame();
    static native void step();
    /** The game's four advertising calls and a message box; false if an exception is pending after them. */
    static native boolean callHost();
    /** The same calls on a host class that does not exist. */
    static native boolean callMissingClass();
    static native void offerContinue(int price, int balance);
    static native int replays();
    static native int storedInt(String key);
    static native boolean storedBool(String key);
    static native boolean hasEnded();

    static int passed = 0;
    static List<String> failures = new ArrayList<>();

    static void check(boolean ok, String what) {
        if (ok) {
            passed++;
        } else {
            failures.add(what);
            System.out.println("FAILED: " + what);
        }
    }

    public static void main(String[] args) {
        if (args.length != 2) {
            System.out.println("usage: BridgeTest LIBRARY full|missing");
            System.exit(2);
        }
        boolean full = args[1].equals("full");
        System.load(args[0]);
        try {
            run(full);
        } catch (Throwable t) {
            failures.add("threw " + t);
            t.printStackTrace(System.out);
        }
        System.out.println(args[1] + ": " + passed + " passed, " + failures.size() + " failed");
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    static void run(boolean full) {
        check(sameVM(), "the load entry stored this VM");
        check(loadVersion() == 0x00010004, "the load entry reports interface version 1.4");

        // Confirmations with no game running are dropped.
        Lantag.nativeExit();
        Lantag.nativeUnlockTeam();

        startGame();

        check(callHost(), "no exception is pending after the game's host calls");
        List<String> expected = full
                ? Arrays.asList("displayAds", "showIntersitial", "hideAds", "playVideoAd",
                                "showMessageBox Exit: Do you really want to exit ?")
                : Arrays.asList("hideAds");
        check(Lantag.calls.equals(expected), "host calls " + Lantag.calls + ", expected " + expected);
        check(callMissingClass(), "a missing host class leaves no exception pending");

        // Unlock: posted to the game, run at its next frame.
        Lantag.nativeUnlockTeam();
        check(!storedBool("LantagUnlockTap"), "an entry point waits for the next frame");
        step();
        check(storedBool("LantagUnlockTap"), "nativeUnlockTeam sets LantagUnlockTap");

        // Continue: no offer open, nothing happens; with one, the price is paid once.
        Lantag.calls.clear();
        Lantag.nativeContinuePlay();
        step();
        check(replays() == 0, "a continue with no offer open replays nothing");
        offerContinue(300, 500);
        Lantag.nativeContinuePlay();
        Lantag.nativeContinuePlay();
        step();
        check(storedInt("LantagTovikCoins") == 200, "the continue is paid once: balance " + storedInt("LantagTovikCoins"));
        check(replays() == 1, "the match is replayed once");
        check(Lantag.calls.equals(Arrays.asList("hideAds")), "a paid continue hides the ads: " + Lantag.calls);

        // Exit ends the game.
        check(!hasEnded(), "the game runs before the exit");
        Lantag.calls.clear();
        Lantag.nativeExit();
        step();
        check(hasEnded(), "nativeExit ends the director");
        List<String> ending = full ? Arrays.asList("endApplication") : Arrays.asList();
        check(Lantag.calls.equals(ending), "the host is told the application ends: " + Lantag.calls);

        stopGame();
        Lantag.nativeContinuePlay();  // after the game: dropped
    }
}
