package android.media;

/** Stand-in of the audio format. */
public class AudioFormat {
    public static final int CHANNEL_OUT_STEREO = 12;
    public static final int ENCODING_PCM_16BIT = 2;
    public int rate, channelMask, encoding;

    public static class Builder {
        private final AudioFormat format = new AudioFormat();

        public Builder setSampleRate(int rate) { format.rate = rate; return this; }

        public Builder setChannelMask(int mask) { format.channelMask = mask; return this; }

        public Builder setEncoding(int encoding) { format.encoding = encoding; return this; }

        public AudioFormat build() { return format; }
    }
}
