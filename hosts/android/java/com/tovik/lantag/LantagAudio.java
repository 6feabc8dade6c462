package com.tovik.lantag;

import android.media.AudioAttributes;
import android.media.AudioFormat;
import android.media.AudioManager;
import android.media.AudioTrack;
import android.os.Build;
import android.os.Process;

/**
 * The game's sound: a thread of its own pulls the library's mix (16-bit stereo) and writes it
 * to an AudioTrack in streaming mode; write blocks while the track's buffer is full, which
 * paces the thread. Started in onResume, stopped in onPause; held (nothing pulled, so the
 * game's music waits where it is) while another application has the audio focus or the
 * output became noisy (headphones pulled).
 *
 * The track is a game's (USAGE_GAME), in the low-latency mode, at the output's native rate,
 * which the library then mixes at. A track that cannot be made or started, or whose write
 * fails (its output went away), is released and a new one made after a short wait; after
 * MAX_FAILURES in a row without a block written the sound goes quiet until the next start.
 */
public class LantagAudio {
    /** Frames pulled at a time: about 21 ms at 48 kHz. */
    static final int FRAMES_PER_PULL = 1024;
    /** Tracks that fail in a row before the sound goes quiet, and the wait before the next. */
    static final int MAX_FAILURES = 5;
    static final long RETRY_MILLIS = 200;

    private final AudioManager manager;
    private Thread thread;
    private volatile boolean running, held;
    private final Object holding = new Object();

    /** `manager` gives the output's native rate (null: the library's own rate). */
    public LantagAudio(AudioManager manager) {
        this.manager = manager;
    }

    public synchronized void start() {
        if (thread != null) return;
        running = true;
        thread = new Thread(this::play, "lantag-audio");
        thread.start();
    }

    /** Stops the thread and waits for it. */
    public synchronized void stop() {
        if (thread == null) return;
        running = false;
        synchronized (holding) {
            holding.notifyAll();
        }
        try {
            thread.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        thread = null;
    }

    /** Holds the sound (the focus lost, the output noisy) or lets it go on. */
    public void hold(boolean on) {
        synchronized (holding) {
            held = on;
            holding.notifyAll();
        }
    }

    public boolean isHeld() { return held; }

    /** The output's native rate, or 0 when the phone does not say. */
    int nativeRate() {
        if (manager == null) return 0;
        try {
            String rate = manager.getProperty(AudioManager.PROPERTY_OUTPUT_SAMPLE_RATE);
            return rate == null ? 0 : Integer.parseInt(rate);
        } catch (NumberFormatException e) {
            return 0;
        }
    }

    private void play() {
        Process.setThreadPriority(Process.THREAD_PRIORITY_URGENT_AUDIO);
        final int rate = nativeRate();
        if (rate > 0) nativeSetSampleRate(rate);
        final int mixRate = nativeSampleRate();
        final short[] pcm = new short[FRAMES_PER_PULL * 2];
        int failures = 0;
        while (running && failures < MAX_FAILURES) {
            AudioTrack track = newTrack(mixRate);
            Result result = track == null ? Result.FAILED : feed(track, pcm);
            if (track != null) release(track);
            if (result == Result.ENDED) return;
            if (result == Result.FAILED) {
                failures++;
                waitFor(RETRY_MILLIS);
            } else if (result == Result.BROKE_AFTER_PLAYING) {
                failures = 1;
                waitFor(RETRY_MILLIS);
            }
        }
    }

    /** How a track's feeding ended. */
    private enum Result { STOPPED, ENDED, FAILED, BROKE_AFTER_PLAYING }

    private AudioTrack newTrack(int rate) {
        final int minimum = AudioTrack.getMinBufferSize(rate, AudioFormat.CHANNEL_OUT_STEREO,
                                                        AudioFormat.ENCODING_PCM_16BIT);
        final int bytes = Math.max(minimum, FRAMES_PER_PULL * 2 * 2 * 2);
        AudioTrack.Builder builder = new AudioTrack.Builder()
            .setAudioAttributes(new AudioAttributes.Builder()
                                    .setUsage(AudioAttributes.USAGE_GAME)
                                    .setContentType(AudioAttributes.CONTENT_TYPE_SONIFICATION)
                                    .build())
            .setAudioFormat(new AudioFormat.Builder()
                                .setSampleRate(rate)
                                .setChannelMask(AudioFormat.CHANNEL_OUT_STEREO)
                                .setEncoding(AudioFormat.ENCODING_PCM_16BIT)
                                .build())
            .setBufferSizeInBytes(bytes)
            .setTransferMode(AudioTrack.MODE_STREAM);
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.O) builder.setPerformanceMode(AudioTrack.PERFORMANCE_MODE_LOW_LATENCY);
        try {
            AudioTrack track = builder.build();
            if (track.getState() == AudioTrack.STATE_INITIALIZED) return track;
            track.release();
        } catch (RuntimeException e) {
            // no output could be had (UnsupportedOperationException, IllegalArgumentException)
        }
        return null;
    }

    private Result feed(AudioTrack track, short[] pcm) {
        boolean wrote = false;
        try {
            track.play();
            while (running) {
                if (held) {
                    track.pause();
                    waitWhileHeld();
                    if (!running) break;
                    track.play();
                }
                int frames = nativeMixAudio(pcm, FRAMES_PER_PULL);
                if (frames <= 0) return Result.ENDED;  // the process is ending
                int done = track.write(pcm, 0, frames * 2);
                if (done <= 0) return wrote ? Result.BROKE_AFTER_PLAYING : Result.FAILED;
                wrote = true;
            }
            return Result.STOPPED;
        } catch (IllegalStateException e) {
            return wrote ? Result.BROKE_AFTER_PLAYING : Result.FAILED;
        }
    }

    private static void release(AudioTrack track) {
        try {
            track.pause();
            track.flush();
        } catch (IllegalStateException e) {
            // a track that never played
        }
        track.release();
    }

    private void waitWhileHeld() {
        synchronized (holding) {
            while (held && running) {
                try {
                    holding.wait();
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                    return;
                }
            }
        }
    }

    private void waitFor(long millis) {
        synchronized (holding) {
            if (!running) return;
            try {
                holding.wait(millis);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }
    }

    /** Frames a second of the mix. */
    public static native int nativeSampleRate();
    /** The mix is made at `rate` frames a second from the next pull on. */
    public static native void nativeSetSampleRate(int rate);
    /** Fills `pcm` with the next `frames` stereo frames of the game's sound; the frames written. */
    public static native int nativeMixAudio(short[] pcm, int frames);
}
