package android.view;

/** Stand-in (API 30): which bars were hidden, and how they come back. */
public class WindowInsetsController {
    public static final int BEHAVIOR_SHOW_TRANSIENT_BARS_BY_SWIPE = 2;
    public volatile int hidden, behavior;

    public void hide(int types) { hidden |= types; }

    public void setSystemBarsBehavior(int behavior) { this.behavior = behavior; }
}
