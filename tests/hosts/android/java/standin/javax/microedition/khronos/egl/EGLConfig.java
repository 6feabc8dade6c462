package javax.microedition.khronos.egl;

/** Stand-in of the EGL configuration handed to the renderer. */
public interface EGLConfig {}
