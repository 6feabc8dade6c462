package android.content;

/** Stand-in of a broadcast receiver. */
public abstract class BroadcastReceiver {
    public abstract void onReceive(Context context, Intent intent);
}
