package android.view;

/** Stand-in of a touch event: an action and its pointers (ids and surface pixels). */
public final class MotionEvent {
    public static final int ACTION_DOWN = 0, ACTION_UP = 1, ACTION_MOVE = 2, ACTION_CANCEL = 3,
                            ACTION_POINTER_DOWN = 5, ACTION_POINTER_UP = 6;

    private final int action, index;
    private final int[] ids;
    private final float[] xs, ys;

    private MotionEvent(int action, int index, int[] ids, float[] xs, float[] ys) {
        this.action = action;
        this.index = index;
        this.ids = ids;
        this.xs = xs;
        this.ys = ys;
    }

    /** One pointer's event. */
    public static MotionEvent of(int action, int id, float x, float y) {
        return new MotionEvent(action, 0, new int[] {id}, new float[] {x}, new float[] {y});
    }

    /** The same event moved by (dx, dy): as a parent hands it to a child, in the child's pixels. */
    public MotionEvent offset(float dx, float dy) {
        float[] x = xs.clone(), y = ys.clone();
        for (int i = 0; i < x.length; i++) {
            x[i] += dx;
            y[i] += dy;
        }
        return new MotionEvent(action, index, ids, x, y);
    }

    public int getActionMasked() { return action; }

    public int getActionIndex() { return index; }

    public int getPointerCount() { return ids.length; }

    public int getPointerId(int i) { return ids[i]; }

    public float getX(int i) { return xs[i]; }

    public float getY(int i) { return ys[i]; }
}
