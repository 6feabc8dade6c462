package com.tovik.lantag;

import android.media.AudioFormat;
import android.media.AudioManager;
import android.media.AudioTrack;
import android.os.Process;

/**
 * The game's sound: a thread of its own pulls the library's mix (16-bit stereo at
 * nativeSampleRate()) and writes it to an AudioTrack in streaming mode; write blocks while the
 * track's buffer is full, which paces the thread. Started in onResume, stopped in onPause.
 */
public class LantagAudio {
    /** Frames pulled at a time: about 23 ms at 44.1 kHz. */
    static final int FRAMES_PER_PULL = 1024;

    private Thread thread;
    private volatile boolean running;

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
        try {
            thread.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        thread = null;
    }

    private void play() {
        Process.setThreadPriority(Process.THREAD_PRIORITY_URGENT_AUDIO);
        final int rate = nativeSampleRate();
        final int minimum = AudioTrack.getMinBufferSize(rate, AudioFormat.CHANNEL_OUT_STEREO,
                                                        AudioFormat.ENCODING_PCM_16BIT);
        final int bytes = Math.max(minimum, FRAMES_PER_PULL * 2 * 2 * 2);
        AudioTrack track = new AudioTrack(AudioManager.STREAM_MUSIC, rate, AudioFormat.CHANNEL_OUT_STEREO,
                                          AudioFormat.ENCODING_PCM_16BIT, bytes, AudioTrack.MODE_STREAM);
        short[] pcm = new short[FRAMES_PER_PULL * 2];
        track.play();
        while (running) {
            int frames = nativeMixAudio(pcm, FRAMES_PER_PULL);
            if (frames <= 0) break;  // the process is ending
            track.write(pcm, 0, frames * 2);
        }
        track.pause();
        track.flush();
        track.release();
    }

    /** Frames a second of the mix. */
    public static native int nativeSampleRate();
    /** Fills `pcm` with the next `frames` stereo frames of the game's sound; the frames written. */
    public static native int nativeMixAudio(short[] pcm, int frames);
}
