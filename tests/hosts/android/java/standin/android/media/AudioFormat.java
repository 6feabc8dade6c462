package android.media;

/** Stand-in of the audio format constants. */
public class AudioFormat {
    public static final int CHANNEL_OUT_STEREO = 12;
    public static final int ENCODING_PCM_16BIT = 2;
}
