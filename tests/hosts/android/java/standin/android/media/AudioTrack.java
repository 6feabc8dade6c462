package android.media;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * Stand-in of the phone's audio output in streaming mode: it keeps every block written, with
 * the time it was written, and plays in real time: write blocks while more than the track's
 * buffer is waiting to be played, as the device's does.
 *
 * As on a phone, a track may fail to initialise (the next `failToInitialise` tracks made; play()
 * then throws) and a track may die (after `killLast`, every write of the last track made
 * returns ERROR_DEAD_OBJECT at once, as when its output was taken away).
 */
public class AudioTrack {
    public static final int MODE_STREAM = 1;
    public static final int STATE_UNINITIALIZED = 0;
    public static final int STATE_INITIALIZED = 1;
    public static final int PERFORMANCE_MODE_LOW_LATENCY = 1;
    public static final int ERROR_DEAD_OBJECT = -6;
    public static final int ERROR_INVALID_OPERATION = -3;

    /** One block written. */
    public static final class Block {
        public final long nanos;
        public final short[] pcm;

        Block(long nanos, short[] pcm) {
            this.nanos = nanos;
            this.pcm = pcm;
        }
    }

    public static final List<Block> written = new ArrayList<>();
    /** What was asked of the last track, when it is not 16-bit stereo streaming. */
    public static volatile String wrongFormat;
    public static volatile AudioAttributes lastAttributes;
    public static volatile int lastRate, lastPerformanceMode;
    /** The tracks made, and the writes that failed. */
    public static volatile int made, failedWrites;
    public static volatile int failToInitialise;
    private static volatile AudioTrack last;

    private final int rate, bufferFrames, state;
    private long startNanos, framesWritten;
    private volatile boolean dead;
    private boolean playing;

    private AudioTrack(AudioAttributes attributes, AudioFormat format, int bufferBytes, int mode, int performance) {
        if (format.channelMask != AudioFormat.CHANNEL_OUT_STEREO || format.encoding != AudioFormat.ENCODING_PCM_16BIT
            || mode != MODE_STREAM) {
            wrongFormat = "channels " + format.channelMask + ", encoding " + format.encoding + ", mode " + mode;
        }
        lastAttributes = attributes;
        lastRate = format.rate;
        lastPerformanceMode = performance;
        this.rate = format.rate;
        this.bufferFrames = bufferBytes / 4;
        synchronized (AudioTrack.class) {
            made++;
            if (failToInitialise > 0) {
                failToInitialise--;
                state = STATE_UNINITIALIZED;
            } else {
                state = STATE_INITIALIZED;
            }
            last = this;
        }
    }

    /** The last track made dies. */
    public static void killLast() {
        AudioTrack track = last;
        if (track != null) track.dead = true;
    }

    public static class Builder {
        private AudioAttributes attributes;
        private AudioFormat format;
        private int bytes, mode = MODE_STREAM, performance;

        public Builder setAudioAttributes(AudioAttributes a) { attributes = a; return this; }

        public Builder setAudioFormat(AudioFormat f) { format = f; return this; }

        public Builder setBufferSizeInBytes(int b) { bytes = b; return this; }

        public Builder setTransferMode(int m) { mode = m; return this; }

        public Builder setPerformanceMode(int p) {
            android.os.Build.requireApi(26, "AudioTrack.Builder.setPerformanceMode");
            performance = p;
            return this;
        }

        public AudioTrack build() { return new AudioTrack(attributes, format, bytes, mode, performance); }
    }

    public static int getMinBufferSize(int rate, int channels, int encoding) { return rate / 20 * 4; }

    public int getState() { return state; }

    public void play() {
        if (state != STATE_INITIALIZED) throw new IllegalStateException("play() called on uninitialized AudioTrack.");
        playing = true;
        startNanos = System.nanoTime();
        framesWritten = 0;
    }

    public int write(short[] pcm, int offset, int count) {
        if (state != STATE_INITIALIZED) return ERROR_INVALID_OPERATION;
        if (dead) {
            failedWrites++;
            return ERROR_DEAD_OBJECT;
        }
        synchronized (written) {
            written.add(new Block(System.nanoTime(), Arrays.copyOfRange(pcm, offset, offset + count)));
        }
        framesWritten += count / 2;
        if (!playing) return count;
        long played = (System.nanoTime() - startNanos) * rate / 1_000_000_000L;
        long waiting = framesWritten - played;
        if (waiting > bufferFrames) {
            try {
                Thread.sleep((waiting - bufferFrames) * 1000L / rate);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }
        return count;
    }

    public void pause() {
        if (state != STATE_INITIALIZED) throw new IllegalStateException("pause() called on uninitialized AudioTrack.");
        playing = false;
    }

    public void flush() {}

    public void release() {}
}
