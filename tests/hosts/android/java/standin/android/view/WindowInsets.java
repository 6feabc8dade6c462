package android.view;

import android.graphics.Insets;

/** Stand-in of a window's insets: the system bars (none while they are hidden) and the cutout. */
public class WindowInsets {
    public static final class Type {
        public static int statusBars() { return 1; }

        public static int navigationBars() { return 2; }

        public static int systemBars() { return 3; }

        public static int displayCutout() { return 8; }
    }

    private final Insets bars, cutout;

    public WindowInsets(Insets bars, Insets cutout) {
        this.bars = bars;
        this.cutout = cutout;
    }

    public Insets getInsets(int types) {
        Insets out = Insets.NONE;
        if ((types & Type.systemBars()) != 0) out = Insets.max(out, bars);
        if ((types & Type.displayCutout()) != 0) out = Insets.max(out, cutout);
        return out;
    }

    // Before API 30: the bars and, for a window laid out into it, the cutout.
    public int getSystemWindowInsetLeft() { return Math.max(bars.left, cutout.left); }

    public int getSystemWindowInsetTop() { return Math.max(bars.top, cutout.top); }

    public int getSystemWindowInsetRight() { return Math.max(bars.right, cutout.right); }

    public int getSystemWindowInsetBottom() { return Math.max(bars.bottom, cutout.bottom); }
}
