package android.view;

import android.content.Context;

/**
 * Stand-in of a view: a frame its parent lays it out in (onSizeChanged when its size changes),
 * a measure pass, touch events (counted) and the old system UI flags.
 */
public class View {
    public static final int SYSTEM_UI_FLAG_LAYOUT_STABLE = 0x100;
    public static final int SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION = 0x200;
    public static final int SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN = 0x400;
    public static final int SYSTEM_UI_FLAG_HIDE_NAVIGATION = 0x2;
    public static final int SYSTEM_UI_FLAG_FULLSCREEN = 0x4;
    public static final int SYSTEM_UI_FLAG_IMMERSIVE_STICKY = 0x1000;

    public static class MeasureSpec {
        public static final int EXACTLY = 1 << 30;

        public static int makeMeasureSpec(int size, int mode) { return size | mode; }

        public static int getSize(int spec) { return spec & ~(3 << 30); }
    }

    protected int left, top, right, bottom;
    private int measuredWidth, measuredHeight;
    public volatile int systemUiVisibility, backgroundColor;
    /** Touch events the view was given. */
    public volatile int touches;

    public View(Context context) {}

    public boolean onTouchEvent(MotionEvent event) { return false; }

    public boolean dispatchTouchEvent(MotionEvent event) {
        touches++;
        return onTouchEvent(event);
    }

    public WindowInsets onApplyWindowInsets(WindowInsets insets) { return insets; }

    public WindowInsets dispatchApplyWindowInsets(WindowInsets insets) { return onApplyWindowInsets(insets); }

    public final void measure(int widthSpec, int heightSpec) { onMeasure(widthSpec, heightSpec); }

    protected void onMeasure(int widthSpec, int heightSpec) {
        setMeasuredDimension(MeasureSpec.getSize(widthSpec), MeasureSpec.getSize(heightSpec));
    }

    protected final void setMeasuredDimension(int width, int height) {
        measuredWidth = width;
        measuredHeight = height;
    }

    public final int getMeasuredWidth() { return measuredWidth; }

    public final int getMeasuredHeight() { return measuredHeight; }

    public void layout(int l, int t, int r, int b) {
        int oldWidth = getWidth(), oldHeight = getHeight();
        boolean changed = l != left || t != top || r != right || b != bottom;
        left = l;
        top = t;
        right = r;
        bottom = b;
        if (getWidth() != oldWidth || getHeight() != oldHeight) onSizeChanged(getWidth(), getHeight(), oldWidth, oldHeight);
        onLayout(changed, l, t, r, b);
    }

    protected void onLayout(boolean changed, int l, int t, int r, int b) {}

    protected void onSizeChanged(int width, int height, int oldWidth, int oldHeight) {}

    /** The stand-in lays out again at once, in the same frame. */
    public void requestLayout() {
        if (right > left) {
            measure(MeasureSpec.makeMeasureSpec(getWidth(), MeasureSpec.EXACTLY),
                    MeasureSpec.makeMeasureSpec(getHeight(), MeasureSpec.EXACTLY));
            onLayout(true, left, top, right, bottom);
        }
    }

    public final int getLeft() { return left; }

    public final int getTop() { return top; }

    public final int getWidth() { return right - left; }

    public final int getHeight() { return bottom - top; }

    public void setBackgroundColor(int colour) { backgroundColor = colour; }

    /** The window the view is in went away (its activity was destroyed). */
    public void dispatchDetachedFromWindow() { onDetachedFromWindow(); }

    protected void onDetachedFromWindow() {}

    public void setSystemUiVisibility(int flags) { systemUiVisibility = flags; }
}
