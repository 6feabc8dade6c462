package android.media;

/**
 * Stand-in of the audio manager: the output's native rate (48 kHz, as most phones), and the
 * audio focus, which one holder has at a time; the test takes it away (another app plays) and
 * gives it back.
 */
public class AudioManager {
    public static final int STREAM_MUSIC = 3;
    public static final int AUDIOFOCUS_GAIN = 1;
    public static final int AUDIOFOCUS_LOSS = -1;
    public static final int AUDIOFOCUS_LOSS_TRANSIENT = -2;
    public static final int AUDIOFOCUS_LOSS_TRANSIENT_CAN_DUCK = -3;
    public static final int AUDIOFOCUS_REQUEST_GRANTED = 1;
    public static final String ACTION_AUDIO_BECOMING_NOISY = "android.media.AUDIO_BECOMING_NOISY";
    public static final String PROPERTY_OUTPUT_SAMPLE_RATE = "android.media.property.OUTPUT_SAMPLE_RATE";

    public interface OnAudioFocusChangeListener {
        void onAudioFocusChange(int focusChange);
    }

    public static volatile int nativeRate = 48000;
    /** Who has the focus now (null: nobody). */
    public static volatile OnAudioFocusChangeListener holder;
    public static volatile int requests, abandons;

    public String getProperty(String key) {
        return PROPERTY_OUTPUT_SAMPLE_RATE.equals(key) ? Integer.toString(nativeRate) : null;
    }

    public int requestAudioFocus(AudioFocusRequest request) {
        android.os.Build.requireApi(26, "requestAudioFocus(AudioFocusRequest)");
        requests++;
        holder = request.listener;
        return AUDIOFOCUS_REQUEST_GRANTED;
    }

    public int abandonAudioFocusRequest(AudioFocusRequest request) {
        android.os.Build.requireApi(26, "abandonAudioFocusRequest");
        abandons++;
        if (holder == request.listener) holder = null;
        return AUDIOFOCUS_REQUEST_GRANTED;
    }

    /** Before API 26. */
    public int requestAudioFocus(OnAudioFocusChangeListener listener, int stream, int gain) {
        requests++;
        holder = listener;
        return AUDIOFOCUS_REQUEST_GRANTED;
    }

    public int abandonAudioFocus(OnAudioFocusChangeListener listener) {
        abandons++;
        if (holder == listener) holder = null;
        return AUDIOFOCUS_REQUEST_GRANTED;
    }

    /** For the test: the focus changes as another application takes or gives it back. */
    public static void focusChanges(int change) {
        OnAudioFocusChangeListener listener = holder;
        if (listener != null) listener.onAudioFocusChange(change);
    }
}
