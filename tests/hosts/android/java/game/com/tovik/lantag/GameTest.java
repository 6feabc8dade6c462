package com.tovik.lantag;

import java.awt.image.BufferedImage;
import java.io.File;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import javax.imageio.ImageIO;

/**
 * Plays the part of the Android application around the game's library: it makes the GL
 * context of a 480 x 800 surface (EGL on Mesa, through the library's test hooks), calls the
 * library's entries as a GL view and an activity would, draws frames in a loop on the real
 * clock, taps through the menus into a match by pixel positions, presses back, goes to the
 * background and back, loses its GL context mid-match and goes on, saves what the surface
 * shows, confirms the exit and opens the application again in the same process.
 *
 *   java com.tovik.lantag.GameTest LIBRARY ASSET_FOLDER OUTPUT_FOLDER
 */
public class GameTest {

    static final int WIDTH = 480, HEIGHT = 800;
    static final int FINGER = 7;  // the pointer id the host reports

    static int passed = 0;
    static List<String> failures = new ArrayList<>();
    static String output;

    static void check(boolean ok, String what) {
        if (ok) {
            passed++;
        } else {
            failures.add(what);
            System.out.println("FAILED: " + what);
        }
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 3) {
            System.out.println("usage: GameTest LIBRARY ASSET_FOLDER OUTPUT_FOLDER");
            System.exit(2);
        }
        System.load(args[0]);
        output = args[2];
        try {
            run(args[1]);
        } catch (Throwable t) {
            failures.add("threw " + t);
            t.printStackTrace(System.out);
        }
        System.out.println("game: " + passed + " passed, " + failures.size() + " failed");
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    // --- The host's loop ---------------------------------------------------------------------

    /** Draws frames as a GL view does, about 60 a second, for `seconds` of real time. */
    static void drawFor(double seconds) throws InterruptedException {
        long end = System.nanoTime() + (long) (seconds * 1e9);
        while (System.nanoTime() < end) drawOne();
    }

    static void drawOne() throws InterruptedException {
        LantagRenderer.nativeDrawFrame();
        Thread.sleep(15);
    }

    /** Draws until the game shows a scene of one of `names`; false after `seconds`. */
    static boolean drawUntilScene(double seconds, String... names) throws InterruptedException {
        List<String> wanted = Arrays.asList(names);
        long end = System.nanoTime() + (long) (seconds * 1e9);
        while (System.nanoTime() < end) {
            if (wanted.contains(GameProbe.sceneName())) return true;
            drawOne();
        }
        return wanted.contains(GameProbe.sceneName());
    }

    /** Surface pixels (origin top-left) of a design point (320 x 480, origin bottom-left). */
    static float pixelX(double x) { return (float) (x * WIDTH / 320.0); }
    static float pixelY(double y) { return (float) ((480.0 - y) * HEIGHT / 480.0); }

    /** A finger down and up on a design point, as the activity reports it. */
    static void tap(double x, double y) {
        LantagRenderer.nativeTouchBegan(FINGER, pixelX(x), pixelY(y));
        LantagRenderer.nativeTouchEnded(FINGER, pixelX(x), pixelY(y));
    }

    /** Runs `call` on a thread of its own, as the activity's UI thread would call. */
    static void fromUiThread(Runnable call) throws InterruptedException {
        Thread ui = new Thread(call, "ui");
        ui.start();
        ui.join();
    }

    // --- Pictures --------------------------------------------------------------------------

    /** Saves the surface; checks it is a 480 x 800 picture of the game, not an empty one. */
    static void shot(String name) throws Exception {
        String path = output + "/" + name;
        check(GameProbe.screenshot(path), "screenshot " + name + " is written");
        BufferedImage image = ImageIO.read(new File(path));
        check(image != null && image.getWidth() == WIDTH && image.getHeight() == HEIGHT,
              name + " is " + WIDTH + " x " + HEIGHT);
        if (image == null) return;
        Set<Integer> colours = new HashSet<>();
        int dark = 0;
        for (int y = 0; y < image.getHeight(); y += 2) {
            for (int x = 0; x < image.getWidth(); x += 2) {
                int rgb = image.getRGB(x, y) & 0xFFFFFF;
                colours.add(rgb);
                int r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
                if (r + g + b < 30) dark++;
            }
        }
        int samples = (image.getWidth() / 2) * (image.getHeight() / 2);
        check(colours.size() > 200, name + " shows pictures (" + colours.size() + " colours)");
        check(dark < samples / 4, name + " is not dark (" + dark + " of " + samples + " samples black)");
    }

    // --- The run -------------------------------------------------------------------------------

    static void run(String assets) throws Exception {
        File store = new File(output, "android_store.db");
        store.delete();
        GameProbe.createContext(WIDTH, HEIGHT);
        GameProbe.useTestBackends(store.getPath());

        // The GL view's first surface: the game starts.
        LantagRenderer.nativeSetFolders(assets, output);
        LantagRenderer.nativeSurfaceCreated(WIDTH, HEIGHT);
        LantagRenderer.nativeSurfaceChanged(WIDTH, HEIGHT);
        check(drawUntilScene(40, Names.Scenes.MAIN_MENU), "the splash leads to the main menu (" + GameProbe.sceneName() + ")");
        drawFor(2.5);
        shot("android_main_menu_480x800.png");

        check(Lantag.calls.equals(Arrays.asList("displayAds", "showIntersitial")),
              "the main menu shows the advertising: " + Lantag.calls);
        checkFailingFrames();

        // The back key on the main menu asks whether to leave; the player declines.
        Lantag.calls.clear();
        LantagRenderer.nativeBackPressed();
        drawFor(0.2);
        check(Lantag.calls.contains("showMessageBox Exit: Do you really want to exit ?"),
              "the back key opens the exit box: " + Lantag.calls);

        // Play, the first team, and the tournament's first match.
        tap(160, 182);
        check(drawUntilScene(5, Names.Scenes.SELECTION_SCENE), "play leads to team selection (" + GameProbe.sceneName() + ")");
        drawFor(2);
        // A touch the system takes away (a notification pulled down) chooses nothing.
        LantagRenderer.nativeTouchBegan(FINGER, pixelX(160), pixelY(290));
        drawOne();
        LantagRenderer.nativeTouchMoved(FINGER, pixelX(160), pixelY(294));
        drawOne();
        LantagRenderer.nativeTouchCancelled(FINGER, pixelX(160), pixelY(294));
        drawFor(0.5);
        check(GameProbe.sceneName().equals(Names.Scenes.SELECTION_SCENE), "a cancelled touch chooses no team (" + GameProbe.sceneName() + ")");
        // Team 1's card, tapped from the UI thread: the touch waits for the game's next draw.
        fromUiThread(() -> tap(160, 290));
        check(drawUntilScene(5, Names.Scenes.LOADING_SCENE), "choosing team 1 leads to loading (" + GameProbe.sceneName() + ")");
        check(drawUntilScene(30, Names.Scenes.RUNNER_SCENE, Names.Scenes.TAGGER_SCENE), "the versus intro leads to a match (" + GameProbe.sceneName() + ")");
        String match = GameProbe.sceneName();
        drawFor(2);
        shot("android_match_480x800.png");

        // A tap on the court starts the run.
        tap(160, 250);
        drawFor(1);

        // The background: pause arrives from the UI thread, resume on the GL thread.
        fromUiThread(LantagRenderer::nativePause);
        check(!GameProbe.isPaused(), "a pause from another thread waits for the game's thread");
        drawOne();
        check(GameProbe.isPaused(), "the game is paused in the background");
        double pausedAt = GameProbe.gameTime();
        drawFor(0.5);
        check(GameProbe.gameTime() == pausedAt, "the game's clock stands still in the background");
        LantagRenderer.nativeResume();
        check(!GameProbe.isPaused(), "the game runs again in the foreground");
        drawOne();
        // The time away is not made up: the first draw back steps one frame.
        check(Math.abs(GameProbe.gameTime() - pausedAt - 1 / 60.0) < 1e-6,
              "coming back steps one frame, not the time away (" + (GameProbe.gameTime() - pausedAt) + " s)");
        drawFor(0.5);
        check(GameProbe.gameTime() > pausedAt + 0.3, "the game's clock follows real time again");

        // The GL context is lost; the view makes a new one and the surface again.
        GameProbe.recreateContext(WIDTH, HEIGHT);
        LantagRenderer.nativeSurfaceCreated(WIDTH, HEIGHT);
        LantagRenderer.nativeSurfaceChanged(WIDTH, HEIGHT);
        drawFor(1);
        check(GameProbe.sceneName().equals(match), "the match goes on after the lost context (" + GameProbe.sceneName() + ")");
        shot("android_match_after_lost_context_480x800.png");

        checkTrace(match);
        check(GameProbe.storedInt("LantagPlayerSelect") == 1, "team 1 is the player's");
        check(GameProbe.storedInt("LantagComputerSelect") == 2, "team 2 is the first opponent");

        // The player confirms "Exit": the game ends and asks the application to close.
        Lantag.calls.clear();
        Lantag.nativeExit();
        drawOne();
        check(Lantag.calls.equals(Arrays.asList("endApplication")), "exit closes the application: " + Lantag.calls);
        double endedAt = GameProbe.gameTime();
        drawFor(0.2);
        check(GameProbe.gameTime() == endedAt, "an ended game steps no more");

        // The application is opened again in the same process: a new GL view, a new launch.
        GameProbe.recreateContext(WIDTH, HEIGHT);
        LantagRenderer.nativeSurfaceCreated(WIDTH, HEIGHT);
        LantagRenderer.nativeSurfaceChanged(WIDTH, HEIGHT);
        drawFor(0.5);
        check(GameProbe.sceneName().equals(Names.Scenes.TOVIK_LOADER), "opened again, the game starts with the splash (" + GameProbe.sceneName() + ")");
        check(GameProbe.gameTime() < 1, "the new launch has its own clock (" + GameProbe.gameTime() + " s)");
        GameProbe.shutDown();
    }

    /** What the game did, from the library's trace and the host class's calls. */
    /** A frame that throws, a std::exception or anything else, reaches the host as a RuntimeException; the game draws on. */
    static void checkFailingFrames() throws InterruptedException {
        for (boolean standard : new boolean[] {true, false}) {
            GameProbe.failNextFrame(standard);
            String thrown = "nothing";
            for (int draw = 0; draw < 10 && thrown.equals("nothing"); draw++) {  // at the next frame stepped
                try {
                    drawOne();
                } catch (RuntimeException e) {
                    thrown = e.getMessage();
                }
            }
            String expected = standard ? "nativeDrawFrame: a failing frame" : "nativeDrawFrame: unknown failure";
            check(thrown.equals(expected), "a frame that throws " + (standard ? "a std::exception" : "something else")
                                               + " gives the host a RuntimeException: " + thrown);
        }
        drawFor(0.3);
        check(GameProbe.sceneName().equals(Names.Scenes.MAIN_MENU), "and the game draws on (" + GameProbe.sceneName() + ")");
    }

    static void checkTrace(String match) {
        List<String> lines = Arrays.asList(GameProbe.trace().split("\n"));
        System.out.println("--- trace ---");
        for (String line : lines) System.out.println(line);
        System.out.println("--- host calls: " + Lantag.calls);

        List<String> scenes = new ArrayList<>();
        for (String line : lines) if (line.startsWith("scene ")) scenes.add(line.substring(6));
        List<String> expected = Arrays.asList(Names.Scenes.TOVIK_LOADER, Names.Scenes.OFLOADER, Names.Scenes.MAIN_MENU, Names.Scenes.SELECTION_SCENE,
                                              Names.Scenes.LOADING_SCENE, Names.Scenes.VERSUS_SCENE, match);
        check(scenes.equals(expected), "scenes entered " + scenes + ", expected " + expected);

        check(lines.contains("music " + Names.Assets.LOADER_MUSIC), "the splash plays its music");
        check(lines.contains("music " + Names.Assets.MENU_MUSIC), "the main menu plays its music");
        check(lines.contains("sound " + Names.Sounds.BUTTON), "the buttons click");
        int matchEntered = lines.indexOf("scene " + match);
        check(matchEntered >= 0 && lines.subList(matchEntered, lines.size()).contains("sound " + Names.Sounds.GO),
              "the tap on the court starts the run with its go sound");
        check(lines.contains("music_pause") && lines.contains("music_resume"),
              "the music pauses in the background and resumes");
        check(lines.indexOf("music_pause") < lines.indexOf("music_resume"), "pause comes before resume");
        check(lines.indexOf("scene TovikLoader") == lines.lastIndexOf("scene TovikLoader"),
              "start-up runs once, whatever happens to the surface");
        check(lines.contains("notification event_come_to_foreground"),
              "the lost context posts event_come_to_foreground");
        check(Lantag.calls.containsAll(Arrays.asList("hideAds", "showIntersitial")),
              "play hides the advertising and loading shows an interstitial: " + Lantag.calls);
    }
}
