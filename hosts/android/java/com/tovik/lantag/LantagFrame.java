package com.tovik.lantag;

import android.content.Context;
import android.graphics.Insets;
import android.os.Build;
import android.view.DisplayCutout;
import android.view.View;
import android.view.ViewGroup;
import android.view.WindowInsets;

/**
 * The window's content: the game's view, 2:3 and as large as fits inside the system bars and
 * the cutout, centred; the rest is the menus' blue, as the browser page fills it. Laid out
 * again whenever the window's size or insets change (rotation, multi-window, bars shown and
 * hidden). A touch outside the picture reaches no view, so the game never sees it.
 */
public class LantagFrame extends ViewGroup {
    /** The colour around the picture. */
    static final int BARS = 0xFF1B1464;
    /** The game's picture: 320 x 480. */
    static final int PICTURE_WIDTH = 2, PICTURE_HEIGHT = 3;

    private final View game;
    private int insetLeft, insetTop, insetRight, insetBottom;

    public LantagFrame(Context context, View game) {
        super(context);
        this.game = game;
        addView(game);
        setBackgroundColor(BARS);
    }

    @Override
    public WindowInsets onApplyWindowInsets(WindowInsets insets) {
        if (Build.VERSION.SDK_INT >= 30) {
            Insets safe = insets.getInsets(WindowInsets.Type.systemBars() | WindowInsets.Type.displayCutout());
            setInsets(safe.left, safe.top, safe.right, safe.bottom);
        } else {
            // The system window insets leave out the cutout the window is laid out into.
            int left = insets.getSystemWindowInsetLeft(), top = insets.getSystemWindowInsetTop();
            int right = insets.getSystemWindowInsetRight(), bottom = insets.getSystemWindowInsetBottom();
            DisplayCutout cutout = Build.VERSION.SDK_INT >= 28 ? insets.getDisplayCutout() : null;
            if (cutout != null) {
                left = Math.max(left, cutout.getSafeInsetLeft());
                top = Math.max(top, cutout.getSafeInsetTop());
                right = Math.max(right, cutout.getSafeInsetRight());
                bottom = Math.max(bottom, cutout.getSafeInsetBottom());
            }
            setInsets(left, top, right, bottom);
        }
        return insets;
    }

    private void setInsets(int left, int top, int right, int bottom) {
        if (left == insetLeft && top == insetTop && right == insetRight && bottom == insetBottom) return;
        insetLeft = left;
        insetTop = top;
        insetRight = right;
        insetBottom = bottom;
        requestLayout();
    }

    /** The picture's {x, y, width, height} in a window of `width` x `height` with these insets. */
    static int[] fit(int width, int height, int left, int top, int right, int bottom) {
        int freeWidth = Math.max(0, width - left - right), freeHeight = Math.max(0, height - top - bottom);
        int w = freeWidth, h = freeWidth * PICTURE_HEIGHT / PICTURE_WIDTH;
        if (h > freeHeight) {
            h = freeHeight;
            w = freeHeight * PICTURE_WIDTH / PICTURE_HEIGHT;
        }
        return new int[] {left + (freeWidth - w) / 2, top + (freeHeight - h) / 2, w, h};
    }

    private int[] picture(int width, int height) { return fit(width, height, insetLeft, insetTop, insetRight, insetBottom); }

    @Override
    protected void onMeasure(int widthSpec, int heightSpec) {
        int width = MeasureSpec.getSize(widthSpec), height = MeasureSpec.getSize(heightSpec);
        int[] p = picture(width, height);
        game.measure(MeasureSpec.makeMeasureSpec(p[2], MeasureSpec.EXACTLY), MeasureSpec.makeMeasureSpec(p[3], MeasureSpec.EXACTLY));
        setMeasuredDimension(width, height);
    }

    @Override
    protected void onLayout(boolean changed, int l, int t, int r, int b) {
        int[] p = picture(r - l, b - t);
        game.layout(p[0], p[1], p[0] + p[2], p[1] + p[3]);
    }
}
