package android.os;

/** Stand-in: the phone's API level, from the system property lantag.sdk (35 unless set). */
public class Build {
    public static class VERSION {
        public static final int SDK_INT = Integer.getInteger("lantag.sdk", 35);
    }

    public static class VERSION_CODES {
        public static final int O = 26;
        public static final int TIRAMISU = 33;
    }

    /** For the stand-ins: a call the phone's API level does not have fails as it would there. */
    public static void requireApi(int level, String call) {
        if (VERSION.SDK_INT < level) throw new NoSuchMethodError(call + " needs API " + level + " (this is " + VERSION.SDK_INT + ")");
    }
}
