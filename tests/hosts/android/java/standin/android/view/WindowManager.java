package android.view;

/** Stand-in: the exception a window of a destroyed activity throws. */
public class WindowManager {
    public static class BadTokenException extends RuntimeException {
        private static final long serialVersionUID = 1L;

        public BadTokenException(String message) { super(message); }
    }
}
