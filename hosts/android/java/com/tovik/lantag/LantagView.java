package com.tovik.lantag;

import android.content.Context;
import android.opengl.GLSurfaceView;
import android.view.MotionEvent;

/**
 * The game's GL view: OpenGL ES 2, the renderer on its GL thread, and the touches queued on
 * that thread in surface pixels (origin top-left) with the pointer ids of the event.
 */
public class LantagView extends GLSurfaceView {
    public LantagView(Context context) {
        super(context);
        setEGLContextClientVersion(2);
        setRenderer(new LantagRenderer());
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        final int action = event.getActionMasked();
        switch (action) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP: {
                final int index = event.getActionIndex();
                final int id = event.getPointerId(index);
                final float x = event.getX(index), y = event.getY(index);
                final boolean down = action == MotionEvent.ACTION_DOWN || action == MotionEvent.ACTION_POINTER_DOWN;
                queueEvent(() -> {
                    if (down) {
                        LantagRenderer.nativeTouchBegan(id, x, y);
                    } else {
                        LantagRenderer.nativeTouchEnded(id, x, y);
                    }
                });
                return true;
            }
            case MotionEvent.ACTION_MOVE:
            case MotionEvent.ACTION_CANCEL: {
                // Every pointer of the event, copied now: the event is recycled once this returns.
                final int count = event.getPointerCount();
                final int[] ids = new int[count];
                final float[] xs = new float[count], ys = new float[count];
                for (int i = 0; i < count; i++) {
                    ids[i] = event.getPointerId(i);
                    xs[i] = event.getX(i);
                    ys[i] = event.getY(i);
                }
                final boolean cancel = action == MotionEvent.ACTION_CANCEL;
                queueEvent(() -> {
                    for (int i = 0; i < count; i++) {
                        if (cancel) {
                            LantagRenderer.nativeTouchCancelled(ids[i], xs[i], ys[i]);
                        } else {
                            LantagRenderer.nativeTouchMoved(ids[i], xs[i], ys[i]);
                        }
                    }
                });
                return true;
            }
            default:
                return super.onTouchEvent(event);
        }
    }
}
