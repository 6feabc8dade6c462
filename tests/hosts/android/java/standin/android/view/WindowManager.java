package android.view;

/** Stand-in: a window's layout parameters, and the exception a window of a gone activity throws. */
public class WindowManager {
    public static class LayoutParams {
        public static final int LAYOUT_IN_DISPLAY_CUTOUT_MODE_SHORT_EDGES = 1;
        public int layoutInDisplayCutoutMode;
    }

    public static class BadTokenException extends RuntimeException {
        private static final long serialVersionUID = 1L;

        public BadTokenException(String message) { super(message); }
    }
}
