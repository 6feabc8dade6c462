package com.tovik.lantag;

import android.opengl.GLSurfaceView;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * The GL view's renderer: the library runs the whole game on this thread. onSurfaceCreated
 * gives no size, so the library's surface is made at the first onSurfaceChanged after it (the
 * first launch, or again after the GL context was lost); later size changes only resize.
 */
public class LantagRenderer implements GLSurfaceView.Renderer {
    private boolean surfaceNew;

    @Override
    public void onSurfaceCreated(GL10 gl, EGLConfig config) {
        surfaceNew = true;  // a new GL context: the size comes with onSurfaceChanged
    }

    @Override
    public void onSurfaceChanged(GL10 gl, int width, int height) {
        if (surfaceNew) {
            surfaceNew = false;
            nativeSurfaceCreated(width, height);
        }
        nativeSurfaceChanged(width, height);
    }

    @Override
    public void onDrawFrame(GL10 gl) {
        nativeDrawFrame();
    }

    // The library's entries. The surface and draw entries on the GL thread only; the rest
    // from any thread (the GL thread is best: see Lantag and LantagView).
    public static native void nativeSetFolders(String assetFolder, String dataFolder);
    /** The pack is read from the package through `assets` (see LantagAssets). */
    public static native void nativeSetAssets(Object assets, String dataFolder);
    public static native void nativeSurfaceCreated(int width, int height);
    public static native void nativeSurfaceChanged(int width, int height);
    public static native void nativeDrawFrame();
    public static native void nativeTouchBegan(int id, float x, float y);
    public static native void nativeTouchMoved(int id, float x, float y);
    public static native void nativeTouchEnded(int id, float x, float y);
    public static native void nativeTouchCancelled(int id, float x, float y);
    public static native void nativeBackPressed();
    public static native void nativePause();
    public static native void nativeResume();
}
