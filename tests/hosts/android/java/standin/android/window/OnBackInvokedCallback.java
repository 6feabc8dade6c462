package android.window;

/** Stand-in of the back callback (API 33). */
public interface OnBackInvokedCallback {
    void onBackInvoked();
}
