package android.media;

/** Stand-in of the audio manager's constants. */
public class AudioManager {
    public static final int STREAM_MUSIC = 3;
}
