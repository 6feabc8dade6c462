package android.view;

import android.content.Context;

/** Stand-in of a view: it takes touch events. */
public class View {
    public View(Context context) {}

    public boolean onTouchEvent(MotionEvent event) { return false; }
}
