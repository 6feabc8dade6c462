package com.tovik.lantag;

/**
 * The library's entries for the host's GL view, as the application declares them. On a phone
 * a GLSurfaceView.Renderer calls the surface and draw entries on its GL thread, and the
 * activity forwards touches, the back key, pause and resume.
 */
public class LantagRenderer {
    public static native void nativeSetFolders(String assetFolder, String dataFolder);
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
