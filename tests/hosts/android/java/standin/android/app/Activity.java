package android.app;

import android.content.Context;
import android.os.Build;
import android.graphics.Insets;
import android.os.Bundle;
import android.view.View;
import android.view.Window;
import android.view.WindowInsets;
import android.window.OnBackInvokedCallback;
import android.window.OnBackInvokedDispatcher;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;

/**
 * Stand-in of an activity: its lifecycle is called on the UI thread (a thread named "ui"), as
 * the system does; runOnUiThread posts there (what throws there is kept in `uncaught`: on a
 * phone it ends the process); finish() has the system pause and destroy it. The back key goes
 * to the callbacks registered with the back dispatcher from API 33 on (none registered: the
 * activity finishes, as the system's own back does), to onBackPressed before.
 */
public class Activity extends Context {
    public static final ExecutorService ui = Executors.newSingleThreadExecutor(r -> new Thread(r, "ui"));
    /** What threw on the UI thread. */
    public static final List<Throwable> uncaught = new ArrayList<>();
    /** What the test does when an activity finishes, after its onPause and onDestroy. */
    public static volatile Runnable afterFinish;
    public volatile boolean finished, destroyed;
    public volatile Object contentView;
    private final List<OnBackInvokedCallback> backCallbacks = new ArrayList<>();

    protected void onCreate(Bundle state) {}

    protected void onResume() {}

    protected void onPause() {}

    protected void onDestroy() { destroyed = true; }

    public void onBackPressed() { finish(); }

    public void onWindowFocusChanged(boolean hasFocus) {}

    private final Window window = new Window();

    public void setContentView(Object view) { contentView = view; }

    public Window getWindow() { return window; }

    /** After onDestroy: the window goes, and its views are detached from it. */
    public void removeWindow() {
        if (contentView instanceof View) ((View) contentView).dispatchDetachedFromWindow();
    }

    /**
     * For the test, on the UI thread: the window is `width` x `height` pixels with these system
     * bars (none when the window hides them) and cutout; the content view gets the insets, is
     * measured and laid out (again when the size changes: rotation, multi-window).
     */
    public void showWindow(int width, int height, Insets bars, Insets cutout) {
        View content = (View) contentView;
        boolean hidden = window.controller.hidden != 0 || (window.decorView.systemUiVisibility & View.SYSTEM_UI_FLAG_FULLSCREEN) != 0;
        content.dispatchApplyWindowInsets(new WindowInsets(hidden ? Insets.NONE : bars, cutout));
        content.measure(View.MeasureSpec.makeMeasureSpec(width, View.MeasureSpec.EXACTLY),
                        View.MeasureSpec.makeMeasureSpec(height, View.MeasureSpec.EXACTLY));
        content.layout(0, 0, width, height);
    }

    public boolean isFinishing() { return finished; }

    public boolean isDestroyed() { return destroyed; }

    public OnBackInvokedDispatcher getOnBackInvokedDispatcher() {
        if (Build.VERSION.SDK_INT < 33) throw new NoSuchMethodError("getOnBackInvokedDispatcher needs API 33");
        return new OnBackInvokedDispatcher() {
            public void registerOnBackInvokedCallback(int priority, OnBackInvokedCallback callback) {
                backCallbacks.add(callback);
            }

            public void unregisterOnBackInvokedCallback(OnBackInvokedCallback callback) {
                backCallbacks.remove(callback);
            }
        };
    }

    /** The player presses back (on the UI thread). */
    public void systemBack() {
        if (Build.VERSION.SDK_INT < 33) {
            onBackPressed();
        } else if (!backCallbacks.isEmpty()) {
            backCallbacks.get(backCallbacks.size() - 1).onBackInvoked();
        } else {
            finish();
        }
    }

    public static boolean onUiThread() { return Thread.currentThread().getName().equals("ui"); }

    public final void runOnUiThread(Runnable work) {
        if (onUiThread()) {
            work.run();
        } else {
            ui.submit(() -> {
                try {
                    work.run();
                } catch (Throwable t) {
                    synchronized (uncaught) {
                        uncaught.add(t);
                    }
                    t.printStackTrace(System.out);
                }
            });
        }
    }

    public void finish() {
        if (finished) return;
        finished = true;
        ui.submit(() -> {
            onPause();
            onDestroy();
            removeWindow();
            Runnable then = afterFinish;
            if (then != null) then.run();
        });
    }

    /** For the test: runs `work` on the UI thread and waits for it. */
    public static void onUi(Runnable work) throws Exception {
        Future<?> done = ui.submit(work);
        done.get();
    }
}
