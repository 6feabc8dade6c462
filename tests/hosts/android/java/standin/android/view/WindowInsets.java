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

    // Before API 30 the system window insets are the bars' alone: a window laid out into the
    // cutout finds it through getDisplayCutout() (API 28 on), null when there is none.
    public int getSystemWindowInsetLeft() { return bars.left; }

    public int getSystemWindowInsetTop() { return bars.top; }

    public int getSystemWindowInsetRight() { return bars.right; }

    public int getSystemWindowInsetBottom() { return bars.bottom; }

    public DisplayCutout getDisplayCutout() {
        if (android.os.Build.VERSION.SDK_INT < 28) throw new NoSuchMethodError("getDisplayCutout needs API 28");
        boolean none = cutout.left == 0 && cutout.top == 0 && cutout.right == 0 && cutout.bottom == 0;
        return none ? null : new DisplayCutout(cutout);
    }
}
