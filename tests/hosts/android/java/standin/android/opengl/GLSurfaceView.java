package android.opengl;

import android.content.Context;
import android.view.View;
import com.tovik.lantag.GameProbe;
import java.util.ArrayDeque;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * Stand-in of the GL view: a GL thread ("gl") that makes a GL context of the test's surface
 * size (EGL on Mesa, through the test library), calls the renderer's onSurfaceCreated (no
 * size), onSurfaceChanged and onDrawFrame at a 60 Hz display's vsync (each draw waits for the
 * next one, as eglSwapBuffers does, and begins up to `jitterNanos` after it), and runs the
 * queued events before each frame, while paused too. onPause stops the drawing and lets the context go (as
 * the real view does unless told to keep it); onResume makes a new one, so the renderer sees
 * onSurfaceCreated again.
 */
public class GLSurfaceView extends View {
    public interface Renderer {
        void onSurfaceCreated(GL10 gl, EGLConfig config);

        void onSurfaceChanged(GL10 gl, int width, int height);

        void onDrawFrame(GL10 gl);
    }

    /** The surface's size in pixels: the view's, once its parent laid it out. */
    private volatile int width, height;
    private volatile boolean resized;
    /** The view the activity made, for the test. */
    public static volatile GLSurfaceView last;
    public static volatile int clientVersion;
    /** The display's refresh period, and how late after a vsync a draw may begin. */
    public static final long VSYNC_NANOS = 1_000_000_000L / 60;
    public static volatile long jitterNanos = 1_000_000L;

    private final ArrayDeque<Runnable> events = new ArrayDeque<>();
    private Renderer renderer;
    private boolean paused, contextLost, surfaceReady, detached;
    private Thread glThread;
    public volatile long frames;

    public GLSurfaceView(Context context) {
        super(context);
        last = this;
    }

    public void setEGLContextClientVersion(int version) { clientVersion = version; }

    @Override
    protected void onSizeChanged(int w, int h, int oldWidth, int oldHeight) {
        synchronized (this) {
            width = w;
            height = h;
            resized = true;
            notifyAll();
        }
    }

    public void setRenderer(Renderer renderer) {
        this.renderer = renderer;
        glThread = new Thread(this::run, "gl");
        glThread.setDaemon(true);
        glThread.start();
    }

    public void queueEvent(Runnable event) {
        synchronized (this) {
            events.add(event);
            notifyAll();
        }
    }

    /** Returns once the GL thread has stopped drawing. */
    public void onPause() {
        synchronized (this) {
            paused = true;
            notifyAll();
            while (surfaceReady) waitHere();
        }
    }

    /** The window went: the GL thread ends, its context with it; returns once it has. */
    @Override
    protected void onDetachedFromWindow() {
        synchronized (this) {
            detached = true;
            notifyAll();
        }
        try {
            glThread.join(5000);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    public void onResume() {
        synchronized (this) {
            paused = false;
            notifyAll();
        }
    }

    private void waitHere() {
        try {
            wait(50);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    private final long firstVsync = System.nanoTime();
    private final java.util.Random lateness = new java.util.Random(60);

    /** Sleeps to the display's next vsync and a little after; false when interrupted. */
    private boolean waitForVsync() {
        long now = System.nanoTime();
        long next = firstVsync + ((now - firstVsync) / VSYNC_NANOS + 1) * VSYNC_NANOS;
        long wake = next + (long) (lateness.nextDouble() * jitterNanos);
        try {
            Thread.sleep((wake - now) / 1_000_000L, (int) ((wake - now) % 1_000_000L));
            return true;
        } catch (InterruptedException e) {
            return false;
        }
    }

    private void run() {
        boolean madeContext = false;
        for (;;) {
            Runnable event = null;
            boolean draw = false;
            synchronized (this) {
                if (detached) {
                    if (madeContext) GameProbe.destroyContext();
                    return;
                }
                if (!events.isEmpty()) {
                    event = events.poll();
                } else if (paused || width == 0) {  // no surface before the view is laid out
                    if (surfaceReady) {
                        surfaceReady = false;  // the context goes with the pause
                        contextLost = true;
                        notifyAll();
                    }
                    waitHere();
                    continue;
                } else {
                    draw = true;
                }
            }
            if (event != null) {
                event.run();
                continue;
            }
            if (draw && !surfaceReady) {
                if (!madeContext) {
                    GameProbe.createContext(width, height);
                    madeContext = true;
                } else if (contextLost) {
                    GameProbe.recreateContext(width, height);
                }
                contextLost = false;
                renderer.onSurfaceCreated(null, null);
                renderer.onSurfaceChanged(null, width, height);
                synchronized (this) {
                    surfaceReady = true;
                    resized = false;
                }
            } else if (resized) {
                resized = false;
                renderer.onSurfaceChanged(null, width, height);  // the surface took the view's new size
            }
            renderer.onDrawFrame(null);
            frames++;
            if (!waitForVsync()) return;
        }
    }
}
