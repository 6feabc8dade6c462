package android.view;

import android.content.Context;
import java.util.ArrayList;
import java.util.List;

/** Stand-in of a view group: its children get the touches that land on them, in their own pixels. */
public abstract class ViewGroup extends View {
    private final List<View> children = new ArrayList<>();

    public ViewGroup(Context context) { super(context); }

    public void addView(View child) { children.add(child); }

    @Override
    public boolean dispatchTouchEvent(MotionEvent event) {
        for (int i = children.size() - 1; i >= 0; i--) {
            View child = children.get(i);
            float x = event.getX(event.getActionIndex()), y = event.getY(event.getActionIndex());
            if (x >= child.left && x < child.right && y >= child.top && y < child.bottom) {
                return child.dispatchTouchEvent(event.offset(-child.left, -child.top));
            }
        }
        return false;  // on no child: nobody's
    }

    @Override
    public void dispatchDetachedFromWindow() {
        for (View child : children) child.dispatchDetachedFromWindow();
        onDetachedFromWindow();
    }

    @Override
    protected abstract void onLayout(boolean changed, int l, int t, int r, int b);
}
