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
}
