package com.tovik.lantag;

import android.media.AudioAttributes;
import android.media.AudioManager;
import android.media.AudioTrack;
import java.util.ArrayList;
import java.util.List;

/**
 * The reference host's sound thread (LantagAudio) on the stand-in audio output, with the
 * library loaded but no game running (its mix is silence): the track a game asks for, and what
 * the thread does when the phone's output fails it: a track that cannot be initialised, a
 * track that dies while playing, no track at all, and the sound held.
 *
 *   java -Djava.library.path=LIBRARY_FOLDER com.tovik.lantag.AudioTest
 */
public class AudioTest {
    static int passed = 0;
    static final List<String> failures = new ArrayList<>();
    static final List<Throwable> uncaught = new ArrayList<>();

    static void check(boolean ok, String what) {
        if (ok) {
            passed++;
        } else {
            failures.add(what);
            System.out.println("FAILED: " + what);
        }
    }

    static void sleep(double seconds) throws InterruptedException { Thread.sleep((long) (seconds * 1000)); }

    static int blocks() {
        synchronized (AudioTrack.written) {
            return AudioTrack.written.size();
        }
    }

    static long framesWritten() {
        long frames = 0;
        synchronized (AudioTrack.written) {
            for (AudioTrack.Block b : AudioTrack.written) frames += b.pcm.length / 2;
        }
        return frames;
    }

    public static void main(String[] args) throws Exception {
        System.loadLibrary("lantag_android");
        Thread.setDefaultUncaughtExceptionHandler((thread, t) -> {
            synchronized (uncaught) {
                uncaught.add(t);
            }
            t.printStackTrace(System.out);
        });
        try {
            run();
        } catch (Throwable t) {
            failures.add("threw " + t);
            t.printStackTrace(System.out);
        }
        synchronized (uncaught) {
            check(uncaught.isEmpty(), "nothing throws on the audio thread: " + uncaught);
        }
        System.out.println("audio: " + passed + " passed, " + failures.size() + " failed");
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    static void run() throws Exception {
        AudioManager manager = new AudioManager();
        LantagAudio audio = new LantagAudio(manager);

        // A game's track, low latency, at the output's native rate, which the library mixes at.
        AudioManager.nativeRate = 48000;
        audio.start();
        sleep(1.0);
        long frames = framesWritten();
        audio.stop();
        check(AudioTrack.wrongFormat == null, "16-bit stereo in streaming mode: " + AudioTrack.wrongFormat);
        check(AudioTrack.lastRate == 48000, "the track runs at the native rate (" + AudioTrack.lastRate + ")");
        check(LantagAudio.nativeSampleRate() == 48000, "the library mixes at it (" + LantagAudio.nativeSampleRate() + ")");
        AudioAttributes attributes = AudioTrack.lastAttributes;
        check(attributes != null && attributes.usage == AudioAttributes.USAGE_GAME, "the track is a game's");
        if (android.os.Build.VERSION.SDK_INT >= 26) {
            check(AudioTrack.lastPerformanceMode == AudioTrack.PERFORMANCE_MODE_LOW_LATENCY, "in the low-latency mode");
        } else {
            check(AudioTrack.lastPerformanceMode == 0, "in the default mode (no low-latency mode before API 26)");
        }
        check(frames > 30000 && frames < 80000, "the thread writes in real time (" + frames + " frames in 1 s at 48 kHz)");

        // Tracks that cannot be initialised: the thread makes new ones and plays on the third.
        int made = AudioTrack.made;
        AudioTrack.failToInitialise = 2;
        audio.start();
        sleep(1.5);
        int before = blocks();
        sleep(0.3);
        audio.stop();
        check(AudioTrack.made - made == 3, "two tracks that failed, then one that plays (" + (AudioTrack.made - made) + " made)");
        check(blocks() > before, "the sound is written once a track could be made");

        // A track that dies while playing (its write fails at once): a new one, no spinning.
        made = AudioTrack.made;
        int failed = AudioTrack.failedWrites;
        audio.start();
        sleep(0.3);
        AudioTrack.killLast();
        sleep(1.0);
        before = blocks();
        sleep(0.3);
        audio.stop();
        check(AudioTrack.failedWrites - failed <= 2, "a dead track is given up at its first failed write ("
                                                         + (AudioTrack.failedWrites - failed) + " failed writes)");
        check(AudioTrack.made - made == 2, "a new track replaces the dead one (" + (AudioTrack.made - made) + " made)");
        check(blocks() > before, "the sound goes on on the new track");

        // No track can be had: a few tries, then quiet; stopping is prompt.
        made = AudioTrack.made;
        AudioTrack.failToInitialise = 1000;
        audio.start();
        sleep(2.0);
        long stopping = System.nanoTime();
        audio.stop();
        double stopSeconds = (System.nanoTime() - stopping) / 1e9;
        AudioTrack.failToInitialise = 0;
        check(AudioTrack.made - made == LantagAudio.MAX_FAILURES,
              "without a track the thread tries " + LantagAudio.MAX_FAILURES + " times, then goes quiet ("
                  + (AudioTrack.made - made) + " tries)");
        check(stopSeconds < 0.5, "and stops at once (" + stopSeconds + " s)");

        // Held (the focus lost, headphones pulled): nothing is pulled or written until let go.
        audio.start();
        sleep(0.3);
        audio.hold(true);
        sleep(0.1);
        before = blocks();
        sleep(0.5);
        check(blocks() == before, "nothing is written while the sound is held");
        audio.hold(false);
        sleep(0.3);
        check(blocks() > before, "the sound goes on once let go");
        audio.stop();
    }
}
