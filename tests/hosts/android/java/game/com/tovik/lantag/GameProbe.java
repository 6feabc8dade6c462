package com.tovik.lantag;

/**
 * The library's test hooks (GameProbe.cpp in the test library): the GL context a phone's GL
 * view would give (EGL on Mesa), the test backends and the trace of what the game did, the
 * running scene, the picture on the surface, the stored state, and a clean end.
 */
public class GameProbe {
    /** Makes a GL context of that size current on the calling thread. */
    public static native void createContext(int width, int height);
    /** Loses the GL context and makes a new one current on the calling thread. */
    public static native void recreateContext(int width, int height);
    public static native void destroyContext();
    public static native void useTestBackends(String storeFile);
    public static native String trace();

    public static native void failNextFrame(boolean standard);
    /** The running scene's class name ("" without a game); on the game's thread only. */
    public static native String sceneName();
    public static native boolean screenshot(String path);
    /** The pictures the texture cache holds, and the bytes of the pixels they keep in memory. */
    public static native long[] cachedPictures();
    public static native int storedInt(String key);
    public static native boolean isPaused();
    public static native double gameTime();
    /** The exit handlers the library registered. */
    public static native int exitHandlers();
    public static native void shutDown();
    /** The samples of a pack's sound decoded as the library decodes it (mono or stereo). */
    public static native short[] decodedSound(String path);
}
