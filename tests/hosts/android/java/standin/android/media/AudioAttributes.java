package android.media;

/** Stand-in of the audio attributes: what the sound is for. */
public class AudioAttributes {
    public static final int USAGE_GAME = 14;
    public static final int CONTENT_TYPE_SONIFICATION = 4;
    public int usage, contentType;

    public static class Builder {
        private final AudioAttributes attributes = new AudioAttributes();

        public Builder setUsage(int usage) { attributes.usage = usage; return this; }

        public Builder setContentType(int type) { attributes.contentType = type; return this; }

        public AudioAttributes build() { return attributes; }
    }
}
