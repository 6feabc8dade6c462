package android.app;

import android.content.Context;
import android.os.Bundle;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;

/**
 * Stand-in of an activity: its lifecycle is called on the UI thread (a thread named "ui"), as
 * the system does; runOnUiThread posts there; finish() has the system pause and destroy it.
 */
public class Activity extends Context {
    public static final ExecutorService ui = Executors.newSingleThreadExecutor(r -> new Thread(r, "ui"));
    /** What the test does when an activity finishes, after its onPause and onDestroy. */
    public static volatile Runnable afterFinish;
    public volatile boolean finished;
    public volatile Object contentView;

    protected void onCreate(Bundle state) {}

    protected void onResume() {}

    protected void onPause() {}

    protected void onDestroy() {}

    public void onBackPressed() {}

    public void setContentView(Object view) { contentView = view; }

    public static boolean onUiThread() { return Thread.currentThread().getName().equals("ui"); }

    public final void runOnUiThread(Runnable work) {
        if (onUiThread()) {
            work.run();
        } else {
            ui.submit(work);
        }
    }

    public void finish() {
        if (finished) return;
        finished = true;
        ui.submit(() -> {
            onPause();
            onDestroy();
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
