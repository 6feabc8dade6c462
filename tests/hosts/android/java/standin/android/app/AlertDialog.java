package android.app;

import android.content.Context;
import android.content.DialogInterface;
import android.view.WindowManager;
import java.util.ArrayList;
import java.util.List;

/**
 * Stand-in: a dialog shown is kept, with the thread that showed it; the test presses its
 * buttons. Shown for an activity that is finishing or gone, it throws, as a phone's does.
 */
public class AlertDialog implements DialogInterface {
    public static final List<AlertDialog> shown = new ArrayList<>();

    public String title, message, shownOn;
    public boolean cancelable;
    OnClickListener positive, negative;

    public void dismiss() {}

    /** Presses a button as the player would, on the UI thread. */
    public void press(int which) throws Exception {
        Activity.onUi(() -> {
            OnClickListener listener = which == BUTTON_POSITIVE ? positive : negative;
            if (listener != null) listener.onClick(this, which);
        });
    }

    public static class Builder {
        private final AlertDialog dialog = new AlertDialog();
        private final Context context;

        public Builder(Context context) { this.context = context; }

        public Builder setTitle(CharSequence title) { dialog.title = title.toString(); return this; }

        public Builder setMessage(CharSequence message) { dialog.message = message.toString(); return this; }

        public Builder setCancelable(boolean cancelable) { dialog.cancelable = cancelable; return this; }

        public Builder setPositiveButton(CharSequence text, OnClickListener listener) { dialog.positive = listener; return this; }

        public Builder setNegativeButton(CharSequence text, OnClickListener listener) { dialog.negative = listener; return this; }

        public AlertDialog show() {
            if (context instanceof Activity && (((Activity) context).isFinishing() || ((Activity) context).isDestroyed())) {
                throw new WindowManager.BadTokenException("Unable to add window -- token is not valid; is your activity running?");
            }
            dialog.shownOn = Thread.currentThread().getName();
            synchronized (shown) {
                shown.add(dialog);
            }
            return dialog;
        }
    }
}
