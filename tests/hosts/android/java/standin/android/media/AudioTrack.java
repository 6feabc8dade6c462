package android.media;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * Stand-in of the phone's audio output in streaming mode: it keeps every block written, with
 * the time it was written, and plays in real time: write blocks while more than the track's
 * buffer is waiting to be played, as the device's does.
 */
public class AudioTrack {
    public static final int MODE_STREAM = 1;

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
    public static volatile String wrongFormat;

    private final int rate, bufferFrames;
    private long startNanos, framesWritten;
    private boolean playing;

    public AudioTrack(int stream, int rate, int channels, int encoding, int bufferBytes, int mode) {
        if (channels != AudioFormat.CHANNEL_OUT_STEREO || encoding != AudioFormat.ENCODING_PCM_16BIT || mode != MODE_STREAM) {
            wrongFormat = "channels " + channels + ", encoding " + encoding + ", mode " + mode;
        }
        this.rate = rate;
        this.bufferFrames = bufferBytes / 4;
    }

    public static int getMinBufferSize(int rate, int channels, int encoding) { return rate / 20 * 4; }

    public void play() {
        playing = true;
        startNanos = System.nanoTime();
        framesWritten = 0;
    }

    public int write(short[] pcm, int offset, int count) {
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

    public void pause() { playing = false; }

    public void flush() {}

    public void release() {}
}
