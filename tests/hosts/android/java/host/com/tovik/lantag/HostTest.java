package com.tovik.lantag;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.Context;
import android.content.DialogInterface;
import android.content.res.AssetManager;
import android.media.AudioManager;
import android.media.AudioTrack;
import android.opengl.GLSurfaceView;
import android.view.MotionEvent;
import android.view.View;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.FileOutputStream;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import java.util.concurrent.Callable;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.TimeUnit;
import java.util.zip.ZipEntry;
import java.util.zip.ZipOutputStream;
import javax.imageio.ImageIO;

/**
 * The reference host (hosts/android/java) run as a phone runs it, on stand-ins of the Android
 * classes it uses: the activity's lifecycle on a UI thread, the GL view's own GL thread, the
 * sound pulled by the host's audio thread into a stand-in audio output that keeps the PCM,
 * and the pack read from a package file (a zip) through the host's asset reader.
 *
 *   java com.tovik.lantag.HostTest PACK_FOLDER OUTPUT_FOLDER [exit-at MOMENT]
 *
 * Without "exit-at" it plays from the splash into a match and checks the sound, the boxes'
 * thread, the package reads, pause and exit, then ends the process with System.exit after the
 * player's Exit. With "exit-at MOMENT" it ends the process with System.exit at that moment
 * (exit code 0 only then) and nothing else: the test is that the process ends cleanly.
 */
public class HostTest {
    /** The window, its bars (hidden by the game) and its cutout; the picture the game gets in it. */
    static final int WINDOW_WIDTH = 480, WINDOW_HEIGHT = 800;
    static final android.graphics.Insets BARS = android.graphics.Insets.of(0, 24, 0, 48);
    /** A phone before API 28 has no cutout to lay a window into: this one has none. */
    static final int SDK = android.os.Build.VERSION.SDK_INT;
    static final int CUTOUT_TOP = SDK >= 28 ? 30 : 0;
    static final android.graphics.Insets CUTOUT = android.graphics.Insets.of(0, CUTOUT_TOP, 0, 0);
    static final int WIDTH = 480, HEIGHT = 720, PICTURE_TOP = CUTOUT_TOP + (WINDOW_HEIGHT - CUTOUT_TOP - HEIGHT) / 2;
    static final int FINGER = 3;
    static final int RATE = 44100;

    static int passed = 0;
    static List<String> failures = new ArrayList<>();
    static Lantag activity;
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
        if (args.length != 2 && !(args.length == 4 && args[2].equals("exit-at"))) {
            System.out.println("usage: HostTest PACK_FOLDER OUTPUT_FOLDER [exit-at MOMENT]");
            System.exit(2);
        }
        output = args[1];
        new File(output).mkdirs();
        // A moment never reached fails the run (exit code 1) instead of hanging it.
        Thread watchdog = new Thread(() -> {
            try {
                Thread.sleep(150_000);
            } catch (InterruptedException e) {
                return;
            }
            System.out.println("FAILED: the run took too long");
            Runtime.getRuntime().halt(1);
        });
        watchdog.setDaemon(true);
        watchdog.start();
        try {
            start(args[0], args.length == 4 ? args[3] : "");
            if (args.length == 4) {
                exitAt(args[3]);
            } else {
                play();
            }
        } catch (Throwable t) {
            failures.add("threw " + t);
            t.printStackTrace(System.out);
        }
        System.out.println("host: " + passed + " passed, " + failures.size() + " failed");
        // The player left and the game is still there, its threads too: the process ends.
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    // --- The phone around the host ------------------------------------------------------------

    /** The pack as a package holds it: a zip with the files under "assets/". */
    static File packageOf(String pack, String name) throws Exception {
        File apk = new File(output, name);
        try (ZipOutputStream zip = new ZipOutputStream(new FileOutputStream(apk))) {
            for (File file : new File(pack).listFiles()) {
                if (!file.isFile()) continue;
                zip.putNextEntry(new ZipEntry("assets/" + file.getName()));
                zip.write(Files.readAllBytes(file.toPath()));
                zip.closeEntry();
            }
        }
        return apk;
    }

    static void start(String pack, String moment) throws Exception {
        packFolder = pack;
        String suffix = moment.isEmpty() ? "" : "_" + moment;
        Context.assets = new AssetManager(packageOf(pack, "host_package" + suffix + ".zip"));
        File files = new File(output, "host_files" + suffix);
        files.mkdirs();
        new File(files, "lantag.db").delete();
        Context.filesDir = files;
        AudioManager.nativeRate = RATE;  // the click is found at twice the pack's rate
        Activity.onUi(() -> {
            activity = new Lantag();
            activity.onCreate(null);
            activity.onResume();
            activity.showWindow(WINDOW_WIDTH, WINDOW_HEIGHT, BARS, CUTOUT);
        });
    }

    static GLSurfaceView view() { return GLSurfaceView.last; }

    /** Runs `work` on the GL thread (as a queued event) and waits for its answer. */
    static <T> T onGl(Callable<T> work) throws Exception {
        CompletableFuture<T> answer = new CompletableFuture<>();
        view().queueEvent(() -> {
            try {
                answer.complete(work.call());
            } catch (Throwable t) {
                answer.completeExceptionally(t);
            }
        });
        return answer.get(20, TimeUnit.SECONDS);
    }

    static String scene() throws Exception { return onGl(GameProbe::sceneName); }

    static boolean waitForScene(double seconds, String... names) throws Exception {
        List<String> wanted = Arrays.asList(names);
        long end = System.nanoTime() + (long) (seconds * 1e9);
        while (System.nanoTime() < end) {
            if (wanted.contains(scene())) return true;
            Thread.sleep(50);
        }
        return wanted.contains(scene());
    }

    static void sleep(double seconds) throws InterruptedException { Thread.sleep((long) (seconds * 1000)); }

    /** A finger down and up on a design point (320 x 480, origin bottom-left), on the UI thread. */
    static void tap(double x, double y) throws Exception {
        View picture = view();
        tapWindow(picture.getLeft() + (float) (x * picture.getWidth() / 320.0),
                  picture.getTop() + (float) ((480.0 - y) * picture.getHeight() / 480.0));
    }

    /** A finger down and up at a point of the window, handed to its content as the system does. */
    static void tapWindow(float wx, float wy) throws Exception {
        View window = (View) activity.contentView;
        Activity.onUi(() -> {
            window.dispatchTouchEvent(MotionEvent.of(MotionEvent.ACTION_DOWN, FINGER, wx, wy));
            window.dispatchTouchEvent(MotionEvent.of(MotionEvent.ACTION_UP, FINGER, wx, wy));
        });
    }

    // --- The sound ------------------------------------------------------------------------------

    static long now() { return System.nanoTime(); }

    /** The left channel of what the audio output was given from `from` to `to` (nanoseconds). */
    static short[] heard(long from, long to) {
        List<short[]> blocks = new ArrayList<>();
        synchronized (AudioTrack.written) {
            for (AudioTrack.Block block : AudioTrack.written) {
                if (block.nanos >= from && block.nanos < to) blocks.add(block.pcm);
            }
        }
        int frames = 0;
        for (short[] b : blocks) frames += b.length / 2;
        short[] left = new short[frames];
        int at = 0;
        for (short[] b : blocks) {
            for (int i = 0; i < b.length; i += 2) left[at++] = b[i];
        }
        return left;
    }

    static double rms(short[] pcm) {
        double sum = 0;
        for (short s : pcm) sum += (double) s * s;
        return pcm.length == 0 ? 0 : Math.sqrt(sum / pcm.length);
    }

    static boolean silent(short[] pcm) {
        for (short s : pcm) if (s != 0) return false;
        return true;
    }

    /** What the library's mix gives right now, pulled straight from the calling thread. */
    static short[] pullNow() {
        short[] pcm = new short[2048 * 2];
        int frames = LantagAudio.nativeMixAudio(pcm, 2048);
        return frames == 2048 ? pcm : null;
    }

    /**
     * How much of `sound` (mono, at half the output rate) the recording holds: the best
     * normalised correlation between the sound and the recording's even frames (the mixer
     * puts the sound's own samples there, or midway between two) at any offset.
     */
    static double likeness(short[] recording, short[] sound) {
        int n = recording.length / 2, m = sound.length;
        if (n < m || m == 0) return 0;
        double[] x = new double[n];
        for (int i = 0; i < n; i++) x[i] = recording[2 * i];
        double soundEnergy = 0;
        for (short s : sound) soundEnergy += (double) s * s;
        double[] energy = new double[n + 1];  // running sums of the recording's energy
        for (int i = 0; i < n; i++) energy[i + 1] = energy[i] + x[i] * x[i];
        double best = 0;
        for (int lag = 0; lag + m <= n; lag++) {
            double window = energy[lag + m] - energy[lag];
            if (window <= 0) continue;
            double dot = 0;
            for (int i = 0; i < m; i++) dot += x[lag + i] * sound[i];
            best = Math.max(best, dot / Math.sqrt(window * soundEnergy));
        }
        return best;
    }

    // --- The run --------------------------------------------------------------------------------

    static void play() throws Exception {
        check(GLSurfaceView.clientVersion == 2, "the view asks for OpenGL ES 2");
        checkPicture();
        check(waitForScene(40, Names.Scenes.MAIN_MENU), "the splash leads to the main menu (" + scene() + ")");
        sleep(2.5);
        short[] menu = heard(now() - 1_500_000_000L, now());
        check(menu.length > RATE, "the host's audio thread pulls the sound in real time (" + menu.length + " frames in 1.5 s)");
        System.out.println("menu music rms " + rms(menu));
        check(rms(menu) > 300, "the menu's music is heard (rms " + rms(menu) + ")");
        check(AudioTrack.wrongFormat == null, "the audio output gets 16-bit stereo in streaming mode: " + AudioTrack.wrongFormat);
        check(android.os.Process.lastPriority == android.os.Process.THREAD_PRIORITY_URGENT_AUDIO,
              "the audio thread runs at the audio priority");

        // Another application takes the audio focus for a while: the game's sound waits.
        check(AudioManager.holder != null, "the game holds the audio focus");
        AudioManager.focusChanges(AudioManager.AUDIOFOCUS_LOSS_TRANSIENT);
        sleep(0.2);
        long lost = now();
        sleep(0.5);
        check(heard(lost, now()).length == 0, "nothing is played while another application has the focus");
        AudioManager.focusChanges(AudioManager.AUDIOFOCUS_GAIN);
        sleep(0.6);
        check(rms(heard(now() - 300_000_000L, now())) > 300, "the music goes on when the focus comes back");

        // A reader without the two methods, or none, is refused (the game keeps its package).
        check(refused(() -> LantagRenderer.nativeSetAssets(new Object(), output), NoSuchMethodError.class),
              "a reader without has and read is refused");
        check(refused(() -> LantagRenderer.nativeSetAssets(null, output), IllegalArgumentException.class),
              "no reader is refused");

        // The back key (through the back dispatcher from API 33 on) asks whether to leave; the
        // box is shown on the UI thread; the player declines.
        Activity.onUi(activity::systemBack);
        check(!activity.finished, "the back key stays in the game (API " + android.os.Build.VERSION.SDK_INT + ")");
        sleep(0.5);
        AlertDialog box = lastBox();
        check(box != null && box.title.equals("Exit"), "the back key opens the exit box");
        check(box != null && "ui".equals(box.shownOn), "the box is shown on the UI thread (" + (box == null ? "" : box.shownOn) + ")");
        if (box != null) box.press(DialogInterface.BUTTON_NEGATIVE);

        // Play: its button's click is heard over the music.
        short[] click = GameProbe.decodedSound(packFolder + "/button.mp3");
        short[] before = heard(now() - 1_000_000_000L, now());
        long tapped = now();
        tap(160, 182);
        check(waitForScene(5, Names.Scenes.SELECTION_SCENE), "play leads to team selection (" + scene() + ")");
        sleep(1.0);
        double clickAfter = likeness(heard(tapped, now()), click), clickBefore = likeness(before, click);
        System.out.println("button click likeness: " + clickAfter + " after the tap, " + clickBefore + " before");
        check(clickAfter > 0.5 && clickAfter > 2 * clickBefore,
              "the button's click is heard after the tap (" + clickAfter + ", before it " + clickBefore + ")");

        // Team 1, the versus intro and the match, every file read from the package.
        tap(160, 290);
        check(waitForScene(5, Names.Scenes.LOADING_SCENE), "choosing team 1 leads to loading (" + scene() + ")");
        check(waitForScene(40, Names.Scenes.RUNNER_SCENE, Names.Scenes.TAGGER_SCENE), "the versus intro leads to a match (" + scene() + ")");
        String match = scene();
        sleep(1.5);
        checkPackageReads();
        check(new File(Context.filesDir, "lantag.db").isFile(), "the store is kept in the application's files folder");
        shot("host_match_480x720.png");
        checkResize(match);
        checkLostContextReadsNoPicture(match);
        short[] matchMusic = heard(now() - 1_000_000_000L, now());
        System.out.println("match music rms " + rms(matchMusic));
        check(rms(matchMusic) > 300, "the match's music is heard (rms " + rms(matchMusic) + ")");

        // A pause from the UI thread while the GL thread draws nothing (held up here): the
        // sound stops at once; the game's part of the pause waits for its thread, and a resume
        // made there after it still comes after it.
        java.util.concurrent.CountDownLatch release = new java.util.concurrent.CountDownLatch(1);
        view().queueEvent(() -> {
            try {
                release.await();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        });
        sleep(0.1);
        check(!silent(pullNow()), "the match sounds before the pause");
        Activity.onUi(LantagRenderer::nativePause);
        check(silent(pullNow()), "a pause from the UI thread silences the game before its thread runs again");
        view().queueEvent(LantagRenderer::nativeResume);
        release.countDown();
        sleep(0.5);
        check(!onGl(GameProbe::isPaused), "the pause and the resume ran in the order they were made");
        check(rms(heard(now() - 300_000_000L, now())) > 300, "resumed, the match is heard again");

        // Headphones pulled: the sound waits (until the game comes back from the background).
        Context.broadcast(AudioManager.ACTION_AUDIO_BECOMING_NOISY);
        sleep(0.2);
        long noisy = now();
        sleep(0.4);
        check(heard(noisy, now()).length == 0, "nothing is played once the output became noisy");

        // The background: silent at once; the game pauses on its thread; the view lets its
        // context go; the audio focus is given back.
        int readsBeforeBackground = openingsSoFar();
        Activity.onUi(activity::onPause);
        check(AudioManager.holder == null, "the audio focus is given back in the background");
        long pausedAt = now();
        check(silent(pullNow()), "after the pause, what the library mixes is silence at once");
        check(onGl(GameProbe::isPaused), "the game is paused in the background");
        sleep(0.3);
        check(silent(pullNow()), "the paused game stays silent");
        check(heard(pausedAt, now()).length == 0, "the host's audio thread stopped with the pause");

        // Back: a new GL context, the match goes on and is heard again.
        AudioTrack.written.clear();
        Activity.onUi(activity::onResume);
        sleep(1.5);
        check(scene().equals(match), "the match goes on after the background (" + scene() + ")");
        check(!onGl(GameProbe::isPaused), "the game runs again in the foreground");
        check(rms(heard(now() - 1_000_000_000L, now())) > 300, "the match is heard again after the background");
        shot("host_match_after_background_480x720.png");
        checkNoPictureReadAgain(readsBeforeBackground, "back from the background");
        check(GameProbe.exitHandlers() == 1, "one exit handler after two surfaces (" + GameProbe.exitHandlers() + ")");

        // The activity is destroyed and made again (the system reclaimed it, or a change the
        // manifest does not list): a new view, a new GL thread and context; the match goes on.
        GLSurfaceView oldView = view();
        int readsBeforeNewActivity = openingsSoFar();
        Activity.onUi(() -> {
            activity.onPause();
            activity.onDestroy();
            activity.removeWindow();
            activity = new Lantag();
            activity.onCreate(null);
            activity.onResume();
            activity.showWindow(WINDOW_WIDTH, WINDOW_HEIGHT, BARS, CUTOUT);
        });
        sleep(1.5);
        check(view() != oldView, "the new activity has a view of its own");
        check(scene().equals(match), "the match goes on in the new activity (" + scene() + ")");
        check(!onGl(GameProbe::isPaused), "and runs");
        check(rms(heard(now() - 1_000_000_000L, now())) > 300, "and is heard");
        shot("host_match_new_activity_480x720.png");
        checkNoPictureReadAgain(readsBeforeNewActivity, "in the new activity");

        // The player confirms "Exit": silent at once, the game ends on its thread and the
        // activity finishes. A box the game asks for while the activity is finishing is not
        // shown (its window would throw on the UI thread). The UI thread is held up meanwhile,
        // so the box's turn comes after the activity began to finish.
        java.util.concurrent.CountDownLatch uiHeld = new java.util.concurrent.CountDownLatch(1);
        Activity.ui.submit(() -> {
            try {
                uiHeld.await();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        });
        Lantag.nativeExit();
        long exitedAt = now();
        check(silent(pullNow()), "after Exit, what the library mixes is silence at once");
        sleep(0.5);  // the game ends and asks the activity to close
        Lantag.showMessageBox("After the end", "Exit");
        uiHeld.countDown();
        for (int i = 0; i < 100 && !activity.destroyed; i++) sleep(0.05);
        check(activity.finished && activity.destroyed, "the game's end finishes the activity");
        sleep(0.2);
        synchronized (Activity.uncaught) {
            check(Activity.uncaught.isEmpty(), "nothing throws on the UI thread: " + Activity.uncaught);
        }
        AlertDialog late = lastBox();
        check(late == null || !late.message.equals("After the end"), "no box is shown for a finishing activity");
        short[] afterExit = heard(exitedAt + 50_000_000L, now());
        check(silent(afterExit), "the host's audio output gets only silence after Exit (" + afterExit.length + " frames)");
        check(silent(pullNow()), "and silence it stays");
        System.out.println("exit: the process ends with the game's threads still there");
    }

    static String packFolder;

    /**
     * Edge to edge and immersive, the picture 2:3 inside the cutout (the bars are hidden),
     * centred, the rest the bars' colour; a touch beside it reaches no view.
     */
    static void checkPicture() throws Exception {
        View picture = view(), window = (View) activity.contentView;
        if (SDK >= 30) {
            check(!activity.getWindow().fitsSystemWindows, "the window is edge to edge");
            check(activity.getWindow().controller.hidden == android.view.WindowInsets.Type.systemBars(), "the system bars are hidden");
        } else {
            int flags = activity.getWindow().getDecorView().systemUiVisibility;
            int edgeToEdge = View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION;
            int immersive = View.SYSTEM_UI_FLAG_FULLSCREEN | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION | View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY;
            check((flags & edgeToEdge) == edgeToEdge, "the window is edge to edge (API " + SDK + ")");
            check((flags & immersive) == immersive, "the system bars are hidden, immersive (API " + SDK + ")");
        }
        if (SDK >= 28) check(activity.getWindow().getAttributes().layoutInDisplayCutoutMode != 0, "the window goes into the cutout");
        String at = picture.getWidth() + " x " + picture.getHeight() + " at (" + picture.getLeft() + ", " + picture.getTop() + ")";
        check(picture.getLeft() == 0 && picture.getTop() == PICTURE_TOP && picture.getWidth() == WIDTH
                  && picture.getHeight() == HEIGHT, "the picture is 2:3 below the cutout, centred: " + at);
        check(window.backgroundColor == 0xFF1B1464, "around the picture, the menus' blue");
        int touches = picture.touches;
        tapWindow(100, 20);
        tapWindow(100, PICTURE_TOP + HEIGHT + 10);
        check(picture.touches == touches, "a touch beside the picture reaches no view");
    }

    /** The window changes size (rotation, multi-window): the picture follows, the game goes on. */
    static void checkResize(String match) throws Exception {
        Activity.onUi(() -> activity.showWindow(WINDOW_HEIGHT, WINDOW_WIDTH, BARS, CUTOUT));
        View picture = view();
        String at = picture.getWidth() + " x " + picture.getHeight() + " at (" + picture.getLeft() + ", " + picture.getTop() + ")";
        int wideHeight = WINDOW_WIDTH - CUTOUT_TOP, wideWidth = wideHeight * 2 / 3;
        check(picture.getWidth() == wideWidth && picture.getHeight() == wideHeight
                  && picture.getLeft() == (WINDOW_HEIGHT - wideWidth) / 2 && picture.getTop() == CUTOUT_TOP,
              "in a wide window the picture is 2:3 in its middle: " + at);
        sleep(0.5);
        check(scene().equals(match), "the game goes on in the wide window (" + scene() + ")");
        Activity.onUi(() -> activity.showWindow(WINDOW_WIDTH, WINDOW_HEIGHT, BARS, CUTOUT));
        sleep(0.5);
        check(view().getHeight() == HEIGHT && scene().equals(match), "and back in the tall one");
    }

    /**
     * The GL view lets its context go and makes a new one while the game stands paused (its
     * picture still): the pictures go up again from the pixels the library keeps, so not one
     * file is read from the package, and the surface shows the same picture.
     */
    static void checkLostContextReadsNoPicture(String match) throws Exception {
        onGl(() -> {
            LantagRenderer.nativePause();
            return null;
        });
        sleep(0.2);
        long[] cached = onGl(GameProbe::cachedPictures);
        System.out.println("the texture cache holds " + cached[0] + " pictures, their pixels " + cached[1] + " bytes in memory");
        check(onGl(() -> GameProbe.screenshot(output + "/host_before_lost_context.png")), "the picture before the lost context is saved");
        int from = openingsSoFar();
        long framesBefore = view().frames;
        Activity.onUi(() -> {
            view().onPause();
            view().onResume();
        });
        sleep(0.5);
        check(view().frames > framesBefore + 10, "the view draws on its new context");
        check(onGl(() -> GameProbe.screenshot(output + "/host_after_lost_context.png")), "the picture after the lost context is saved");
        List<String> read = openingsSince(from);
        check(read.isEmpty(), "a new GL context reads nothing from the package: " + read);
        check(samePicture(output + "/host_before_lost_context.png", output + "/host_after_lost_context.png"),
              "the new context shows the same picture (host_before_lost_context.png, host_after_lost_context.png)");
        onGl(() -> {
            LantagRenderer.nativeResume();
            return null;
        });
        sleep(0.3);
        check(scene().equals(match) && !onGl(GameProbe::isPaused), "the match goes on after the new context");
    }

    static int openingsSoFar() {
        synchronized (Context.assets) {
            return Context.assets.openings.size();
        }
    }

    static List<String> openingsSince(int from) {
        synchronized (Context.assets) {
            return new ArrayList<>(Context.assets.openings.subList(from, Context.assets.openings.size()));
        }
    }

    /**
     * No file read before `from` was read again after it: a running match may read a file it
     * has not needed yet, but what it had (pictures, atlases, fonts, sounds) stays in memory.
     */
    static void checkNoPictureReadAgain(int from, String when) {
        List<String> before, again = new ArrayList<>();
        synchronized (Context.assets) {
            before = new ArrayList<>(Context.assets.openings.subList(0, from));
        }
        List<String> since = openingsSince(from);
        for (String name : since) {
            if (before.contains(name)) again.add(name);
        }
        System.out.println("read from the package " + when + ": " + since);
        check(again.isEmpty(), "no file is read again from the package " + when + ": " + again);
    }

    /** Whether two saved pictures have the same size and pixels. */
    static boolean samePicture(String a, String b) throws Exception {
        BufferedImage first = ImageIO.read(new File(a)), second = ImageIO.read(new File(b));
        if (first == null || second == null || first.getWidth() != second.getWidth() || first.getHeight() != second.getHeight()) {
            return false;
        }
        int w = first.getWidth(), h = first.getHeight();
        return Arrays.equals(first.getRGB(0, 0, w, h, null, 0, w), second.getRGB(0, 0, w, h, null, 0, w));
    }

    /** Whether `call` throws a `kind`. */
    static boolean refused(Runnable call, Class<? extends Throwable> kind) {
        try {
            call.run();
            return false;
        } catch (Throwable t) {
            return kind.isInstance(t);
        }
    }

    static AlertDialog lastBox() {
        synchronized (AlertDialog.shown) {
            return AlertDialog.shown.isEmpty() ? null : AlertDialog.shown.get(AlertDialog.shown.size() - 1);
        }
    }

    /** An atlas's texture, named after its plist. */
    static String texture(String plist) {
        return plist.replaceFirst("\\.plist$", ".png");
    }

    /** Every file the game asked the package for was there, and every kind was read from it. */
    static void checkPackageReads() {
        AssetManager assets = Context.assets;
        Set<String> opened, threads;
        List<String> missing;
        synchronized (assets) {
            opened = new HashSet<>(assets.opened);
            missing = new ArrayList<>(assets.missing);
            threads = new HashSet<>(assets.threads);
        }
        System.out.println("read from the package: " + opened.size() + " files, on threads " + threads);
        check(missing.isEmpty(), "the game asked the package only for files it holds: " + missing);
        for (String name : new String[] {Names.Assets.MAKER_LOGO_PICTURE, Names.Assets.MENU_ATLAS, texture(Names.Assets.MENU_ATLAS), Names.Assets.TEXT_FONT,
                                         Names.Assets.CLOCK_FONT, Names.Assets.LOADER_MUSIC, Names.Assets.MENU_MUSIC, Names.Sounds.BUTTON,
                                         Names.Assets.GAME_MUSIC, Names.Assets.GAME_UI_ATLAS, texture(Names.Assets.GAME_UI_ATLAS)}) {
            check(opened.contains(name), name + " is read from the package");
        }
        check(opened.size() >= 40, "the pictures, atlases, fonts and sounds up to the match come from the package ("
                                       + opened.size() + " files)");
    }

    /** Saves the surface (read on the GL thread); checks it shows the game. */
    static void shot(String name) throws Exception {
        String path = output + "/" + name;
        check(onGl(() -> GameProbe.screenshot(path)), "screenshot " + name + " is written");
        BufferedImage image = ImageIO.read(new File(path));
        check(image != null && image.getWidth() == WIDTH && image.getHeight() == HEIGHT, name + " is " + WIDTH + " x " + HEIGHT);
        if (image == null) return;
        Set<Integer> colours = new HashSet<>();
        for (int y = 0; y < image.getHeight(); y += 4) {
            for (int x = 0; x < image.getWidth(); x += 4) colours.add(image.getRGB(x, y) & 0xFFFFFF);
        }
        check(colours.size() > 200, name + " shows the game's pictures (" + colours.size() + " colours)");
    }

    // --- Ending the process at a moment ---------------------------------------------------------

    static void exitAt(String moment) throws Exception {
        switch (moment) {
            case "menu":  // from the main thread, the game drawing and sounding
                if (!waitForScene(40, Names.Scenes.MAIN_MENU)) break;
                sleep(1);
                System.out.println("exiting at " + moment);
                System.exit(0);
                break;
            case "loading":  // from the UI thread while the match's files are read
                if (!waitForScene(40, Names.Scenes.MAIN_MENU)) break;
                sleep(2.5);
                tap(160, 182);
                if (!waitForScene(5, Names.Scenes.SELECTION_SCENE)) break;
                sleep(1.5);
                tap(160, 290);
                if (!waitForScene(5, Names.Scenes.LOADING_SCENE)) break;
                System.out.println("exiting at " + moment);
                Activity.onUi(() -> System.exit(0));
                break;
            case "paused":  // in the background, the context gone
                if (!waitForScene(40, Names.Scenes.MAIN_MENU)) break;
                Activity.onUi(activity::onPause);
                System.out.println("exiting at " + moment);
                System.exit(0);
                break;
            case "finish":  // a host that ends the process when the game asks the activity to close
                if (!waitForScene(40, Names.Scenes.MAIN_MENU)) break;
                Activity.afterFinish = () -> {
                    System.out.println("exiting at " + moment);
                    System.exit(0);
                };
                Activity.onUi(Lantag::nativeExit);
                sleep(10);
                break;
            default:
                System.out.println("no such moment: " + moment);
        }
        System.out.println("FAILED: the moment " + moment + " was not reached");
        System.exit(1);
    }
}
