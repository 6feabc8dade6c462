package android.media;

/** Stand-in of a request for the audio focus (API 26). */
public class AudioFocusRequest {
    public final int gain;
    public AudioAttributes attributes;
    public AudioManager.OnAudioFocusChangeListener listener;

    AudioFocusRequest(int gain) { this.gain = gain; }

    public static class Builder {
        private final AudioFocusRequest request;

        public Builder(int gain) {
            android.os.Build.requireApi(26, "AudioFocusRequest.Builder");
            request = new AudioFocusRequest(gain);
        }

        public Builder setAudioAttributes(AudioAttributes attributes) { request.attributes = attributes; return this; }

        public Builder setOnAudioFocusChangeListener(AudioManager.OnAudioFocusChangeListener listener) {
            request.listener = listener;
            return this;
        }

        public AudioFocusRequest build() { return request; }
    }
}
